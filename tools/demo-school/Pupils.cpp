/*
 * Fills the pupil, class and level tables for one school year. Each class either draws its pupils
 * here or takes its run of the roster given for a past year; parents, address and the like are
 * then drawn for both kinds and the row is written. Each pupil is also kept in school.pupils, with
 * his index in the class's own list, so that the class row can name its delegates and a last pass
 * can total the levels. Classes must be planned beforehand, with head teacher and room. Draws come
 * from the school's shared sequence, so adding or moving one changes what is drawn later.
 */
#include "tools/demo-school/Generator.h"

#include <QHash>

#include <algorithm>

namespace demoschool::detail {

namespace {

// The yes/no columns of Eleves hold these words as text, not a boolean.
QString yesNo(bool yes)
{
    return yes ? QStringLiteral("نعم") : QStringLiteral("لا");
}

// The first digit is drawn from 1 to 9, so the number has no leading zero and keeps its full
// length if read as a number.
QString digits(Random &r, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s += QChar('0' + r.range(i == 0 ? 1 : 0, 9));
    return s;
}

} // namespace

// The order of school.classes fixes the numbering: Ordre runs over the whole school, Num over one
// level. Levels must lie between 1 and 4, since they index the small arrays here and the roster.
void writePupils(School &school)
{
    Writer &w = school.writer;
    Random &r = school.random;
    const int y = school.options.year;
    QHash<int, int> registered; // running number of each registration year
    int ordre = 0;
    // Indexed by the level itself, so slot 0 stays unused. The count runs on from class to class,
    // and the fourth level's also makes up NumDosBEF: its first pupil gets 0400001.
    int numInLevel[5] = {};

    // A past year's pupils, level by level, shared out in equal runs over the level's classes.
    int classesOf[5] = {};
    for (const SchoolClass &c : school.classes)
        ++classesOf[c.niv];
    // One filled level is enough to make the whole school follow the roster; pupils are drawn only
    // when every level is empty.
    const bool drawn = std::all_of(school.roster.begin(), school.roster.end(),
                                   [](const std::vector<Pupil> &level) { return level.empty(); });

    for (size_t ci = 0; ci < school.classes.size(); ++ci) {
        SchoolClass &c = school.classes[ci];
        // Keyed by column name and later copied into the class row. A column nobody is counted in
        // is missing from the map rather than set to zero.
        QVariantMap counts;
        auto bump = [&counts](const QString &field) {
            counts.insert(field, counts.value(field).toInt() + 1);
        };
        const std::vector<Pupil> &level = school.roster[size_t(c.niv - 1)];
        const size_t share = size_t(classesOf[c.niv]);
        // The runs meet without gap or overlap: 100 pupils over 3 classes give 0 to 33, 33 to 66
        // and 66 to 100, the end excluded. Multiplying before dividing spreads the remainder. This
        // needs class numbers counted from 1 within the level; the share cannot be zero, as this
        // class was counted in it.
        const size_t from = drawn ? 0 : level.size() * size_t(c.num - 1) / share;
        const size_t to = drawn ? size_t(pupilsPerClass) : level.size() * size_t(c.num) / share;
        for (size_t k = from; k < to; ++k) {
            Pupil p;
            if (drawn) {
                p.niv = c.niv;
                p.girl = r.chance(0.5);
                p.repeater = r.chance(c.niv == 1 ? 0.08 : 0.12);
                // Repeaters centre on a lower ability, and the bounds keep the bell curve's tails
                // between 3 and 19. The marks below are built on this value.
                p.ability = qBound(3.0, r.normal(p.repeater ? 9.5 : 11.8, 2.8), 19.0);
                p.exempt = r.chance(0.03);
                p.optional = c.niv == 4 ? (r.chance(0.5) ? 80 : 90) : 0;
                // A year behind for repeating and, rarely, one more for another delay. For 2024, a
                // third-year repeater without the other delay is born in 2024 - 11 - 2 - 1 = 2010
                // and entered in 2021; the other delay moves the birth but not the entry.
                const int late = (p.repeater ? 1 : 0) + (r.chance(0.04) ? 1 : 0);
                p.birth = QDate(y - 11 - (c.niv - 1) - late, r.range(1, 12), r.range(1, 28));
                p.birthDateKnown = !r.chance(0.02);
                p.entry = y - (c.niv - 1) - (p.repeater ? 1 : 0);
                // Two digits of the entry year and a number counted separately for each entry
                // year, which starts from 0 when the year is first met: the first pupil of 2021 is
                // 21/0001. The leavers added for past years count from 5001, which keeps them
                // apart from these as long as a year has no more than 5000 here.
                p.mat = QStringLiteral("%1/%2")
                            .arg(p.entry % 100, 2, 10, QChar('0'))
                            .arg(++registered[p.entry], 4, 10, QChar('0'));
                const Name &family = familyNames[r.range(0, familyNameCount - 1)];
                const Name &first = p.girl ? girlNames[r.range(0, girlNameCount - 1)]
                                           : boyNames[r.range(0, boyNameCount - 1)];
                p.nom = QString::fromUtf8(family.arabic);
                p.prenom = QString::fromUtf8(first.arabic);
                p.nomFr = QString::fromLatin1(family.latin).toUpper();
                p.prenomFr = QString::fromLatin1(first.latin);
            } else {
                // A past year's pupil brings his name, number, birth, ability and level from the
                // roster; his class is set just below.
                p = level[k];
            }
            p.numClass = c.num;
            p.classIndex = int(ci);
            const int entry = p.entry;
            // From here on the draws are made for drawn and roster pupils alike.
            const Name &father = boyNames[r.range(0, boyNameCount - 1)];
            const Name &motherFamily = familyNames[r.range(0, familyNameCount - 1)];
            const Name &mother = girlNames[r.range(0, girlNameCount - 1)];
            const Place &born = birthPlaces[r.range(0, birthPlaceCount - 1)];
            const int sys = r.chance(0.45) ? 2 : 1;
            const bool needy = r.chance(0.1);
            // Kept on the pupil as well as in the row, because the level totals read it back from
            // school.pupils.
            p.needy = needy;
            p.ordre = ++ordre;
            const QString fatherName = QString::fromUtf8(father.arabic) + ' ' + p.nom;
            // Drawn ahead of the row because Classement depends on both: with 2 and 1 the pupil's
            // place is drawn from 1 to 4, himself included.
            const int brothers = r.range(0, 3);
            const int sisters = r.range(0, 3);

            QVariantMap row = {
                {"Mat", p.mat},
                {"Ordre", p.ordre},
                {"Num", ++numInLevel[c.niv]},
                // 16 digits, as the ministry's lists have them (18 drawn, so that every
                // later draw of the school stays the same).
                {"n_secur", digits(r, 18).left(16)},
                {"Niv", c.niv},
                {"NumClass", c.num},
                {"Groupe", 0},
                {"Nom", p.nom},
                {"Prenom", p.prenom},
                {"NomFr", p.nomFr},
                {"PrenomFr", p.prenomFr},
                {"Sex", p.girl ? QStringLiteral("أنثى") : QStringLiteral("ذكر")},
                {"Natio", QStringLiteral("جزائرية")},
                {"Ness", p.birthDateKnown ? QStringLiteral("D") : QStringLiteral("G")},
                {"Dtness", p.birthDateKnown ? QVariant(p.birth) : QVariant()},
                {"AnnNess", p.birth.year()},
                {"Lieuness", QString::fromUtf8(born.commune)},
                {"Note5", double(born.province)},
                {"Langue1", QStringLiteral("فرنسية")},
                {"Langue2", QStringLiteral("إنجليزية")},
                {"Sys", sys},
                {"DernierEts", r.range(1, 6)},
                {"Pere", QString::fromUtf8(father.arabic)},
                {"FoncPere", QString::fromUtf8(fathersJobs[r.range(0, fathersJobCount - 1)])},
                {"Mere", QString::fromUtf8(mother.arabic) + ' '
                             + QString::fromUtf8(motherFamily.arabic)},
                {"FoncMere", QString::fromUtf8(mothersJobs[r.range(0, mothersJobCount - 1)])},
                {"Resp", fatherName},
                {"Adresse", QString::fromUtf8(districts[r.range(0, districtCount - 1)])
                                + QStringLiteral("، العلمة")},
                {"Tel", QStringLiteral("0") + QString::number(r.range(5, 7)) + digits(r, 8)},
                {"PrisEnCharge", QStringLiteral("الأب")},
                {"VieParents", QStringLiteral("نعم")},
                {"Andicap", yesNo(false)},
                {"FilsEnseg", yesNo(r.chance(0.05))},
                {"Pauvre", yesNo(needy)},
                {"Pauv_cat", needy ? r.range(1, 3) : 0},
                {"Malade", yesNo(false)},
                {"Bourse", yesNo(false)},
                {"Redoublant", yesNo(p.repeater)},
                {"ReClass", p.repeater ? QString::number(c.niv) + QStringLiteral(" متوسط")
                                       : QString()},
                {"Disponse", yesNo(p.exempt)},
                {"Disp", p.exempt ? QStringLiteral("شهادة طبية") : QString()},
                {"DateEntree", entry == y ? school.firstDay : QDate(entry, 9, 21)},
                {"Madm7", round2(qBound(5.0, p.ability / 2 + r.normal(0.4, 0.6), 10.0))},
                {"FrereMas", brothers},
                {"FrereFim", sisters},
                {"Classement", r.range(1, brothers + sisters + 1)}};
            // A first-year who is not repeating gets no AMA at all, rather than a zero.
            if (c.niv > 1 || p.repeater)
                row.insert("AMA", round2(qBound(4.0, p.ability + r.normal(0, 1), 19.0)));
            // Zero stands for no optional subject, the case of a drawn pupil below the fourth
            // level, and leaves the column out.
            if (p.optional)
                row.insert("Note1", double(p.optional));
            // The certificate-exam file number, as the office types it for the convocations.
            if (c.niv == 4)
                row.insert("NumDosBEF",
                           QStringLiteral("04%1").arg(numInLevel[4], 5, 10, QChar('0')));
            w.add(QStringLiteral("Eleves"), row);

            const QString g = p.girl ? QStringLiteral("f") : QStringLiteral("g");
            // The column is put together from sex and Sys: a girl with Sys 2 counts in NfDI, a boy
            // with Sys 1 in NgE.
            bump((p.girl ? QStringLiteral("Nf") : QStringLiteral("Ng"))
                 + (sys == 2 ? QStringLiteral("DI") : QStringLiteral("E")));
            // Both languages count every pupil, which is why TotalFr and TotalAn below equal
            // TOTAL.
            bump(p.girl ? QStringLiteral("FrF") : QStringLiteral("FrG"));
            bump(p.girl ? QStringLiteral("AnF") : QStringLiteral("AnG"));
            if (p.repeater)
                bump(QStringLiteral("R") + g);
            if (needy)
                bump(QStringLiteral("P") + g);
            if (p.exempt)
                bump(QStringLiteral("D") + g);
            // Age by calendar year, whatever the birthday. Ages 10 to 17 have a column each, the
            // rest fall in Min or Max: a girl born in 2013 counts in A11f for 2024.
            const int age = y - p.birth.year();
            bump(age < 10   ? QStringLiteral("Min") + g
                 : age > 17 ? QStringLiteral("Max") + g
                            : QStringLiteral("A%1").arg(age) + g);
            // Must come before the push_back: the current size is the index the pupil is about to
            // get.
            c.pupils << int(school.pupils.size());
            school.pupils.push_back(p);
            ++school.summary.pupils;
        }

        // The class row with its head counts, delegates and head teacher.
        QVariantMap row = counts;
        row.insert("Niv", c.niv);
        row.insert("Numclass", c.num);
        row.insert("Groupe", 0);
        row.insert("Class", c.label);
        row.insert("TOTAL", int(c.pupils.size()));
        row.insert("TotalFr", int(c.pupils.size()));
        row.insert("TotalAn", int(c.pupils.size()));
        row.insert("Langue", 60);
        row.insert("Prof", c.head);
        row.insert("Salle", c.room);
        // The delegates are the class's first two pupils, found through their indices, so a class
        // needs at least two.
        row.insert("Chef", school.pupils[size_t(c.pupils.at(0))].mat);
        row.insert("Adjoin", school.pupils[size_t(c.pupils.at(1))].mat);
        w.add(QStringLiteral("Classes"), row);
        ++school.summary.classes;
    }

    // Levels with their totals.
    for (int niv = 1; niv <= 4; ++niv) {
        QVariantMap totals;
        int classes = 0;
        int pupils = 0;
        // Needs all classes done, since it goes through every pupil kept above. Here the columns
        // end in F or G, against f or g in the class counts.
        for (const Pupil &p : school.pupils) {
            if (p.niv != niv)
                continue;
            ++pupils;
            const QString g = p.girl ? QStringLiteral("F") : QStringLiteral("G");
            auto add = [&totals](const QString &f) { totals[f] = totals.value(f).toInt() + 1; };
            add(QStringLiteral("T") + g);
            if (p.repeater)
                add(QStringLiteral("R") + g);
            if (p.needy)
                add(QStringLiteral("P") + g);
            if (p.exempt)
                add(QStringLiteral("D") + g);
        }
        for (const SchoolClass &c : school.classes)
            classes += c.niv == niv;
        totals.insert("Div", classes);
        totals.insert("Label", QString::number(niv) + QStringLiteral(" متوسط"));
        totals.insert("Ncl", classes);
        totals.insert("Nel", pupils);
        totals.insert("Passage", false);
        // Matched on Niv and updated, where the pupils and classes above are added as new rows.
        w.update(QStringLiteral("Divs"), totals, {{"Niv", niv}});
        ++school.summary.levels;
    }
}

} // namespace demoschool::detail
