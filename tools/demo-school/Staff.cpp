/*
 * Writes one record for each member of staff, then their absences and late arrivals. The
 * administration comes first, under numbers from 1, and the names of three of its posts go into
 * the school's identity row; then come the teachers already planned, whose subject, classes and
 * hours are added to the common fields. Both groups are gathered in one list of number and nature,
 * 2 for the administration and 1 for teachers, and the absences are drawn from it. All draws share
 * the school's random sequence, so their order matters to whatever is generated afterwards.
 */
#include "tools/demo-school/Generator.h"

namespace demoschool::detail {

namespace {

// A name ready for a staff record, drawn for the administration or filled from a planned teacher.
struct Person
{
    QString nom;
    QString prenom;
    // Family name in capitals and then the first name, from person(); for a teacher, the family
    // name alone.
    QString latin;
    bool female = false;
};

Person person(Random &r, bool female)
{
    const Name &family = familyNames[r.range(0, familyNameCount - 1)];
    const Name &first = female ? girlNames[r.range(0, girlNameCount - 1)]
                               : boyNames[r.range(0, boyNameCount - 1)];
    return {QString::fromUtf8(family.arabic), QString::fromUtf8(first.arabic),
            QString::fromLatin1(family.latin).toUpper() + ' ' + QString::fromLatin1(first.latin),
            female};
}

// Starting the range at 10000000 keeps the second part at eight digits, ten with the prefix.
QString phone(Random &r)
{
    static const char *const prefixes[] = {"05", "06", "07"};
    return QString::fromLatin1(r.pick(prefixes))
           + QStringLiteral("%1").arg(r.range(10000000, 99999999));
}

// The fields every staff record gets, whatever the post.
QVariantMap record(School &school, int mat, int nature, const Person &p, int profess,
                   const QString &cadre, int age, int yearsOfService)
{
    Random &r = school.random;
    // The folder's own year, used for recruitment and arrival; the birth year is counted from
    // staffYear instead, which stays the same when a past year's folder is written.
    const int y = school.options.year;
    // The same person in every year's folder: born the same day.
    const QDate birth(school.staffYear - age, r.range(1, 12), r.range(1, 28));
    // Recruited before the school year began, at 22 or older.
    const QDate recruited(y - yearsOfService, 9, r.range(1, 15));
    // Goes back at most 12 years and no further than the year of recruitment: with 5 years of
    // service, the arrival falls within the last 5.
    const QDate arrived(y - r.range(0, qMin(yearsOfService, 12)), 9, 1);
    const Place &born = birthPlaces[r.range(0, birthPlaceCount - 1)];
    // The repeated entry weights the pick to three in five. Below 27 the first entry is taken
    // without a draw.
    const char *const families[] = {"أعزب/ة", "متزوج/ة", "متزوج/ة", "متزوج/ة", "مطلق/ة"};
    const QString family = QString::fromUtf8(age < 27 ? families[0] : r.pick(families));
    QString position = QStringLiteral("مرسم");
    if (yearsOfService < 1)
        position = QStringLiteral("متربص");
    // Echell rises by two steps every five years of service, in whole numbers: 0 years give 1, 12
    // years give 24 / 5 + 1 = 5, and from 28 years on it stays at 12. An unmarried person gets no
    // children, without a draw. Respclass and Respmat start false and are overwritten for the
    // teachers concerned.
    return {{"Mat", mat},
            {"Nature", nature},
            {"Nom", p.nom},
            {"Prenom", p.prenom},
            {"Nomfr", p.latin},
            {"Sex", p.female ? QStringLiteral("أنثى") : QStringLiteral("ذكر")},
            {"Ness", QStringLiteral("D")},
            {"DtNet", birth},
            {"AnnNet", birth.year()},
            {"LieuNet", QString::fromUtf8(born.commune)},
            {"SF", family},
            {"NF", family == QStringLiteral("أعزب/ة") ? 0 : r.range(0, 5)},
            {"Natio", QStringLiteral("جزائرية")},
            {"Adresse", QString::fromUtf8(districts[r.range(0, districtCount - 1)])
                            + QStringLiteral("، العلمة")},
            {"Tel", phone(r)},
            {"Profess", profess},
            {"Cadre", cadre},
            {"Position1", position},
            {"Drecrut", recruited},
            {"Dpos", recruited},
            {"Dposentr", arrived},
            {"Tposentre", 1},
            {"Echell", qBound(1, yearsOfService * 2 / 5 + 1, 12)},
            {"N_ccp", QString::number(r.range(1000000, 9999999)) + QStringLiteral("00")},
            {"N_Cle", QStringLiteral("%1").arg(r.range(0, 99), 2, 10, QChar('0'))},
            {"Respclass", false},
            {"Respmat", false},
            {"Hplus", 0.0}};
}

} // namespace

// Needs the classes, subjects and teachers planned already, since head teachers and coordinators
// are found through them.
void writeStaff(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;

    // Administration, numbered from 1.
    const struct
    {
        int profess;
        const char *post;
        int count;
    } posts[] = {{1, "مدير", 1},
                 {2, "مستشار التربية", 1},
                 {3, "مقتصد", 1},
                 {4, "مستشار التوجيه والإرشاد المدرسي", 1},
                 {5, "نائب مقتصد", 1},
                 {21, "عون إدارة", 1},
                 {11, "مساعد تربوي", 4},
                 {12, "مساعد رئيسي للتربية", 1},
                 {13, "مشرف التربية", 1},
                 {24, "ملحق بالمخابر", 2},
                 {22, "عامل مهني", 4},
                 {23, "عون وقاية وأمن", 2}};
    // Counts through the posts in table order, not by code. The counts add up to 20, well below
    // the teachers' 101.
    int mat = 0;
    QVariantMap heads;
    QList<QPair<int, int>> everyone; // code and nature
    for (const auto &post : posts) {
        for (int i = 0; i < post.count; ++i) {
            // Posts 22 and 23 are filled by men. The test stops before the chance, so these people
            // use one draw fewer.
            const Person p = person(r, post.profess != 22 && post.profess != 23 && r.chance(0.4));
            // At 30 or more, the upper bound of the service is at least 6, above its lower bound
            // of 3: someone aged 30 has 3 to 6 years, someone aged 58 up to 34.
            const int age = r.range(30, 58);
            w.add(QStringLiteral("personns"),
                  record(school, ++mat, 2, p, post.profess, QString::fromUtf8(post.post), age,
                         r.range(3, age - 24)));
            everyone << qMakePair(mat, 2);
            const QString name = p.nom + ' ' + p.prenom;
            // These three posts have one holder each, so a name put in the map is not overwritten
            // by a colleague's.
            if (post.profess == 1)
                heads.insert("Direct", name);
            else if (post.profess == 2)
                heads.insert("Conselle", name);
            else if (post.profess == 21)
                heads.insert("Secret", name);
            ++school.summary.staff;
        }
    }
    w.update(QStringLiteral("Societe"), heads);

    // Teachers, numbered from 101 in the order the structure planned them.
    QList<int> heads2;
    // Staff numbers of the class head teachers, to be looked up by teacher below; not to be
    // confused with the names in heads.
    for (const SchoolClass &c : school.classes)
        heads2 << c.head;
    QList<int> coordinators;
    // The first teacher listed for a subject is its coordinator. A subject without teachers yields
    // 0, which matches no teacher, as their numbers start at 101.
    for (const Subject &s : school.subjects)
        coordinators << s.teachers.value(0);
    for (Teacher &t : school.teachers) {
        const int age = r.range(24, 58);
        // Puts recruitment between 24 and 32 years of age. At 40 this gives 8 to 16 years; at 24
        // the range is -8 to 0, which the lower limit turns into 0, a trainee.
        const int years = qMax(0, r.range(age - 32, age - 24));
        // The grades the staffing table counts: titular (33), trainee (35), and one teacher in
        // four a licence holder (34) whether titular or trainee.
        int profess = years < 1 ? 35 : 33;
        QString cadre = QStringLiteral("أستاذ التعليم المتوسط");
        // The promoted grade is tested first, so such a teacher keeps 33 even with a number
        // divisible by four. The chance is drawn only above 20 years of service.
        if (years > 20 && r.chance(0.5)) {
            cadre = QStringLiteral("أستاذ رئيسي للتعليم المتوسط");
        } else if (t.mat % 4 == 0) {
            profess = 34;
            cadre = QStringLiteral("مجاز");
        }
        Person p{t.nom, t.prenom, {}, t.female};
        // The planned teacher has his name in Arabic, so the Latin spelling is looked up by family
        // name; without a match it stays empty.
        for (int i = 0; i < familyNameCount; ++i) {
            if (QString::fromUtf8(familyNames[i].arabic) == t.nom)
                p.latin = QString::fromLatin1(familyNames[i].latin).toUpper();
        }
        QVariantMap row = record(school, t.mat, 1, p, profess, cadre, age, years);
        row.insert("Nummat", t.subject);
        // The class list is cut at 255 characters.
        row.insert("Affect2", t.classes.join(' ').left(255));
        row.insert("Realise", double(t.hours));
        if (heads2.contains(t.mat)) {
            row.insert("Respclass", true);
            row.insert("Postcal", QStringLiteral("أ.ر"));
        }
        if (coordinators.contains(t.mat))
            row.insert("Respmat", true);
        w.add(QStringLiteral("personns"), row);
        everyone << qMakePair(t.mat, 1);
        ++school.summary.staff;
        ++school.summary.teachers;
    }

    // A few absences and late arrivals over the year.
    const char *const reasons[] = {"مرضية", "خاصة", "مهمة", "ندوة", "وفاة", "زواج", "إمتحان"};
    for (const auto &[who, nature] : std::as_const(everyone)) {
        // About 55 in 100 people get one to three absences; the others get none.
        const int absences = r.chance(0.55) ? r.range(1, 3) : 0;
        for (int a = 0; a < absences; ++a) {
            const QDate from = school.randomSchoolDay();
            const QString reason = QString::fromUtf8(r.pick(reasons));
            // Only a private reason can be left unjustified, seven times in ten, and the
            // justification then decides between full pay and none.
            const bool justified = reason != QStringLiteral("خاصة") || r.chance(0.3);
            w.add(QStringLiteral("Absences"),
                  {{"Num", ++school.summary.staffAbsences},
                   {"Mat", who},
                   {"Nature", nature},
                   {"Debut", from},
                   {"Fin", from.addDays(reason == QStringLiteral("مرضية") ? r.range(0, 6) : 0)},
                   {"Type", reason},
                   {"TP", 0},
                   {"Justif", justified ? QStringLiteral("مبرر") : QStringLiteral("غير مبرر")},
                   {"Dicision", justified ? QStringLiteral("بكامل الراتب")
                                          : QStringLiteral("بدون راتب")}});
        }
        const int late = r.chance(0.3) ? r.range(1, 4) : 0;
        for (int l = 0; l < late; ++l) {
            const QDate day = school.randomSchoolDay();
            // Picks the lesson hour whose column is set: 3 sets H3, and the other hour columns are
            // left out of the row.
            const int hour = r.range(1, 8);
            w.add(QStringLiteral("Retards"),
                  {{"Num", ++school.summary.lateness},
                   {"Mat", who},
                   {"Nature", nature},
                   {"DRetard", day},
                   {"Dure", QString::number(r.range(1, 4) * 5)},
                   {"Unit", QStringLiteral("دق")},
                   {"Justif", QStringLiteral("غير مبرر")},
                   {"Dicision", QStringLiteral("بدون راتب")},
                   {QStringLiteral("H%1").arg(hour), true}});
        }
    }
}

} // namespace demoschool::detail
