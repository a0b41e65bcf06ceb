#include "tests/daily_report/DaySchool.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QDate day(int d)
{
    return QDate(2024, 10, d);
}

testsupport::Row allHours(testsupport::Row row)
{
    for (int k = 1; k <= 8; ++k)
        row.insert(QStringLiteral("H%1").arg(k), true);
    return row;
}

} // namespace

DaySchool::DaySchool(testsupport::School &school)
{
    school.database().execSql(QStringLiteral("DELETE FROM Divs"));
    school.addLevel(1, 17);
    school.addLevel(2, 2);
    school.addLevel(3, 0);
    for (int n = 1; n <= 17; ++n)
        school.addClass(1, n);
    school.addClass(2, 1);
    school.addClass(2, 2);

    const auto pupil = [&](int niv, int numClass, int sys) {
        return school.addPupil({{"Niv", niv}, {"NumClass", numClass}, {"Sys", sys}});
    };
    p1 = pupil(1, 1, 1);
    p2 = pupil(1, 1, 2);
    p3 = pupil(1, 2, 2);
    p4 = pupil(1, 2, 1);
    p5 = pupil(1, 17, 1);
    p6 = pupil(1, 3, 2);
    p7 = pupil(1, 3, 1);
    p8 = pupil(1, 1, 1);
    e1 = pupil(1, 1, 1);
    e2 = pupil(1, 1, 2);
    e3 = pupil(1, 1, 1);
    q1 = pupil(2, 1, 2);
    q2 = pupil(2, 2, 1);
    r1 = pupil(3, 1, 2);

    school.addAbsence(p1, {{"DateAbs", day(10)}, {"DateFin", day(20)}});
    school.addAbsence(p2, {{"DateAbs", day(14)}, {"DateFin", day(14)}, {"TP", 3},
                           {"H1", true}, {"H2", true}, {"H3", true}, {"H4", true},
                           {"Cose", u("مرض")}});
    school.addAbsence(p3, {{"DateAbs", day(12)}, {"DateFin", day(16)}, {"Cose", u("سفر")}});
    school.addAbsence(p3, allHours({{"DateAbs", day(14)}, {"DateFin", day(14)}}));
    school.addAbsence(p4, {{"DateAbs", day(9)}, {"DateFin", QVariant()}});
    school.addAbsence(p5, allHours({{"DateAbs", day(14)}, {"DateFin", day(15)}}));
    school.addAbsence(p6, {{"DateAbs", day(1)}, {"DateFin", day(13)}});
    school.addAbsence(p7, {{"DateAbs", day(15)}, {"DateFin", QVariant()}});
    school.addAbsence(q1, allHours({{"DateAbs", day(14)}, {"DateFin", QVariant()}}));
    school.insert(QStringLiteral("Abs"), {{"Mat", u("24/9999")}, {"Niv", 1},
                                          {"DateAbs", day(14)}, {"DateFin", day(14)}});

    school.insert(QStringLiteral("Avis"), {{"Mat", p1}, {"Numabs", 1}, {"Num", 1},
                                           {"DateAvis", day(10)}, {"Avis", u("إشعار أول")}});
    school.insert(QStringLiteral("Avis"), {{"Mat", p2}, {"Numabs", 2}, {"Num", 2},
                                           {"DateAvis", day(14)}, {"Avis", u("إشعار أول")}});
    school.insert(QStringLiteral("Avis"), {{"Mat", p3}, {"Numabs", 3}, {"Num", 3},
                                           {"DateAvis", day(14)}, {"Avis", u("إشعار أول")}});
    school.insert(QStringLiteral("Avis"), {{"Mat", p3}, {"Numabs", 3}, {"Num", 4},
                                           {"DateAvis", day(14)}, {"Avis", u("إشعار ثاني")}});

    const auto entry = [&](const QString &mat, int d, bool valid, int sys) {
        school.insert(QStringLiteral("Entrees"), {{"Mat", mat}, {"Niv", 1}, {"NumClass", 1},
                                                  {"DateEntree", day(d)}, {"Valid", valid},
                                                  {"Sys", sys}, {"NumEntree", d}});
    };
    entry(e1, 14, true, 1);
    entry(e2, 15, true, 2);
    entry(e3, 20, false, 1);
    const auto departure = [&](const char *mat, int niv, int d, int sys) {
        school.insert(QStringLiteral("Sorties"), {{"Mat", u(mat)}, {"Niv", niv},
                                                  {"NumClass", 1}, {"DateSortie", day(d)},
                                                  {"Valid", true}, {"Sys", sys},
                                                  {"NumSortie", d}});
    };
    departure("24/8001", 1, 14, 1);
    departure("24/8002", 1, 16, 2);
    departure("24/8003", 2, 20, 1);

    t1 = school.addStaff({{"Nom", u("بلقاسم")}, {"Prenom", u("علي")}});
    t2 = school.addStaff({{"Nom", u("حداد")}, {"Prenom", u("سمير")}});
    t3 = school.addStaff({{"Nom", u("زروقي")}, {"Prenom", u("نادية")}});
    t4 = school.addStaff({{"Nom", u("عمراني")}, {"Prenom", u("كريم")}});
    t5 = school.addStaff({{"Nom", u("فرحات")}, {"Prenom", u("ليلى")}});
    subject = school.value(QStringLiteral("Matieres"), QStringLiteral("NomAr"),
                           {{"NumMat", 10}}).toString();

    int slot = 0;
    const auto lesson = [&](int teacher, int j, int h, int niv, int numClass, int tp = 0,
                            int numMat = 10) {
        school.insert(QStringLiteral("XTmp"), {{"ProfMat", teacher}, {"NumMat", numMat},
                                               {"J", j}, {"H", h}, {"Num", ++slot},
                                               {"Niv", niv}, {"Numclass", numClass},
                                               {"Tp", tp}});
    };
    lesson(t1, monday, 1, 1, 1);
    lesson(t1, monday, 2, 1, 6, 0, 2000);
    lesson(t1, monday, 3, 0, 0, 3);
    lesson(t1, monday, 5, 2, 2);
    lesson(t2, monday, 1, 1, 3);
    lesson(t2, monday, 2, 1, 4);
    lesson(t2, monday + 1, 2, 1, 9);
    lesson(t3, monday, 3, 2, 1);
    lesson(t4, monday, 4, 1, 5);

    school.addStaffAbsence(t1, {{"Debut", day(13)}, {"Fin", day(15)}, {"Type", u("مرضية")}});
    school.addStaffAbsence(t2, {{"Debut", day(14)}, {"Fin", day(14)}, {"H2", true},
                                {"TP", 3}});
    school.addLateness(t3, {{"DRetard", day(14)}, {"H3", true}});
    school.addLateness(t3, {{"DRetard", day(13)}, {"H1", true}});
    school.addStaffAbsence(t4, {{"Debut", day(10)}, {"Fin", day(20)}, {"Type", u("مرضية")}});
    school.addStaffAbsence(t4, allHours({{"Debut", day(14)}, {"Fin", QVariant()}}));
    school.addLateness(t4, {{"DRetard", day(14)}, {"H4", true}, {"Dure", u("5")}});
    school.addStaffAbsence(t5, {{"Debut", day(15)}, {"Fin", day(16)}});

    a1 = school.addStaff({{"Nature", 2}, {"Profess", 11}, {"Nom", u("بوزيد")},
                          {"Prenom", u("رشيد")}});
    a2 = school.addStaff({{"Nature", 2}, {"Profess", 12}, {"Nom", u("شريف")},
                          {"Prenom", u("أمينة")}});
    a3 = school.addStaff({{"Nature", 2}, {"Profess", 13}, {"Nom", u("مزيان")},
                          {"Prenom", u("يوسف")}});
    clerk = school.addStaff({{"Nature", 2}, {"Profess", 1}});
    school.addStaffAbsence(a1, {{"Debut", day(14)}, {"Fin", day(14)}, {"TP", 1}});
    school.addStaffAbsence(a2, {{"Debut", day(1)}, {"Fin", QVariant()}, {"TP", 0}});
    school.addStaffAbsence(a2, {{"Debut", day(14)}, {"Fin", day(14)}, {"TP", 2}});
    school.addStaffAbsence(a3, {{"Debut", day(10)}, {"Fin", day(13)}});
    school.addStaffAbsence(clerk, {{"Debut", day(14)}, {"Fin", day(14)}});
}
