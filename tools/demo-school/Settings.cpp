/*
 * Writes the school's identity, its preferences, the holidays and the lookup lists of primary
 * schools, needy categories and posts. Nearly everything is fixed text; the year, the first day
 * and the holidays come from the school and must be set beforehand. Nothing is drawn at random, so
 * changes here leave the generated pupils and staff as they were. Several lists are numbered to
 * agree with codes used in the pupil and staff rows.
 */
#include "tools/demo-school/Generator.h"

namespace demoschool::detail {

// Needs at least two entries in school.holidays, the winter and spring ones first, as both the
// preferences and the holiday rows rely on that order.
void writeSettings(School &school)
{
    const int y = school.options.year;
    Writer &w = school.writer;
    w.update(QStringLiteral("Societe"),
             {{"Nom", QStringLiteral("متوسطة الشهيد مصطفى بن بولعيد")},
              {"Wilaya", QStringLiteral("سطيف")},
              {"Commune", QStringLiteral("العلمة")},
              {"Daira", QStringLiteral("العلمة")},
              {"Adresse", QStringLiteral("حي 8 ماي 1945، العلمة")},
              {"Code_postal", QStringLiteral("19600")},
              {"Tel", QStringLiteral("036 87 45 12")},
              {"Fax", QStringLiteral("036 87 45 13")},
              {"Direduc", QStringLiteral("بوزيدي عبد الحميد")}, // the deputy head
              {"Code_Ets", QStringLiteral("19046012")},
              {"Syst", QStringLiteral("نصف داخلي")},
              {"Ann1", y},
              {"Ann2", y + 1}});

    // Vac1 and Vac2 take just the first day of the two term holidays; their last days go into
    // Conges below.
    QVariantMap options = {{"DateEntree", school.firstDay},
                           {"Vac1", school.holidays.at(0).first},
                           {"Vac2", school.holidays.at(1).first},
                           {"NoteMin", 10.0},
                           {"Min", 10.0},
                           {"Medium", 12.0},
                           {"Max", 14.0},
                           {"Examant", QStringLiteral("باتنة")}};
    // Eight one-hour slots for H1 to H8. The midday break is no slot of its own: H4 ends at 12:00
    // and H5 starts at 13:00.
    const char *const hours[] = {"08:00-09:00", "09:00-10:00", "10:00-11:00", "11:00-12:00",
                                 "13:00-14:00", "14:00-15:00", "15:00-16:00", "16:00-17:00"};
    for (int h = 0; h < 8; ++h)
        options.insert(QStringLiteral("H%1").arg(h + 1), QString::fromLatin1(hours[h]));
    // Class councils at the end of each term, one level a day.
    const QDate councils[] = {QDate(y, 12, 7), QDate(y + 1, 3, 8), QDate(y + 1, 5, 31)};
    for (int niv = 1; niv <= 4; ++niv) {
        // Each level comes a day after the one below it. For 2024, the fourth level's third-term
        // council is 31 May 2025 plus 3 days, 3 June, under Consclass4emeT3.
        for (int t = 1; t <= 3; ++t)
            options.insert(QStringLiteral("Consclass%1emeT%2").arg(niv).arg(t),
                           councils[t - 1].addDays(niv - 1));
    }
    w.update(QStringLiteral("Prefers"), options);

    // The two term holidays are rows 1 and 2; public holidays follow.
    const char *const names[] = {"عطلة الشتاء", "عطلة الربيع", "عيد الثورة",
                                 "رأس السنة الأمازيغية", "عيد العمال"};
    // The names run in step with school.holidays, so there can be at most five, in this order. The
    // first two names are there to keep the positions aligned: rows 1 and 2 receive dates alone.
    for (int i = 0; i < school.holidays.size(); ++i) {
        const QVariantMap dates = {{"Du", school.holidays.at(i).first},
                                   {"Au", school.holidays.at(i).second}};
        if (i < 2) {
            w.update(QStringLiteral("Conges"), dates, {{"Num", i + 1}});
        } else {
            QVariantMap row = dates;
            row.insert("Num", i + 1);
            row.insert("Label", QString::fromUtf8(names[i]));
            w.add(QStringLiteral("Conges"), row);
        }
    }

    // Feeder primary schools and needy categories.
    const char *const primaries[] = {"مدرسة الإخوة بوشامة", "مدرسة 20 أوت 1955",
                                     "مدرسة الشهيد العربي التبسي", "مدرسة ابن باديس",
                                     "مدرسة الأمير عبد القادر", "مدرسة حي البساتين"};
    // Numbered 1 to 6, the range the pupils' DernierEts is drawn from; a change in the count has
    // to be made in both places.
    for (int i = 0; i < 6; ++i)
        w.add(QStringLiteral("ecoles"), {{"Num", i + 1},
                                         {"Label", QString::fromUtf8(primaries[i])},
                                         {"Commune", QStringLiteral("العلمة")}});
    // The three categories carry the numbers 1 to 3, the same range as Pauv_cat of a needy pupil.
    w.add(QStringLiteral("Pauvre"), {{"Num", 1},
                                     {"Label", QStringLiteral("يتيم")},
                                     {"Doc", QStringLiteral("شهادة وفاة الولي")}});
    w.add(QStringLiteral("Pauvre"), {{"Num", 2},
                                     {"Label", QStringLiteral("دخل ضعيف")},
                                     {"Doc", QStringLiteral("شهادة الدخل")}});
    w.add(QStringLiteral("Pauvre"), {{"Num", 3},
                                     {"Label", QStringLiteral("ولي بطال")},
                                     {"Doc", QStringLiteral("شهادة عدم العمل")}});

    // Posts: Profess of the staff records.
    const struct
    {
        // The same codes as Profess in the staff rows; teachers there get 33, 34 or 35.
        int num;
        const char *name;
        // For the posts outside teaching, these match the number of people the staff table is
        // given for each code.
        int posts;
    } posts[] = {{1, "مدير", 1},
                 {2, "مستشار التربية", 1},
                 {3, "مقتصد", 1},
                 {4, "مستشار التوجيه والإرشاد المدرسي", 1},
                 {5, "نائب مقتصد", 1},
                 {11, "مساعد تربوي", 4},
                 {12, "مساعد رئيسي للتربية", 1},
                 {13, "مشرف التربية", 1},
                 {21, "عون إدارة", 1},
                 {22, "عامل مهني", 4},
                 {23, "عون وقاية وأمن", 2},
                 {24, "ملحق بالمخابر", 2},
                 {33, "أستاذ التعليم الأساسي", 42},
                 {34, "أستاذ التعليم الأساسي مجاز", 13},
                 {35, "أستاذ التعليم الأساسي متربص", 5},
                 // The codes the program gives a new teacher.
                 {51, "أستاذ التعليم المتوسط متربص", 0},
                 {52, "أستاذ التعليم المتوسط", 0}};
    for (const auto &p : posts)
        w.add(QStringLiteral("Fonc"), {{"Num", p.num},
                                       {"Nom", QString::fromUtf8(p.name)},
                                       {"Poste", p.posts}});
}

} // namespace demoschool::detail
