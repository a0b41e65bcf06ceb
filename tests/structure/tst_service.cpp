// The teachers' service computation on a small school: figures worked out by hand.
#include "structure/ServiceComputation.h"
#include "tests/support/school/School.h"

#include "platform/db/Db.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using testsupport::Row;

class ServiceTest : public testing::Test
{
protected:
    // A subject row of order 1 with its service settings; the other settings empty.
    void subject(int code, const Row &fields)
    {
        Row row{{"P6", code}, {"Hdut", QVariant()}, {"R_nombre", QVariant()},
                {"R_autre", QVariant()}};
        for (int level = 1; level <= 4; ++level)
            row.insert(QStringLiteral("A%1").arg(level), QVariant());
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        school.addSubject(code, 1, row);
    }
    void pupils(int niv, int numClass, int count)
    {
        for (int i = 0; i < count; ++i)
            school.addPupil({{"Niv", niv}, {"NumClass", numClass}});
    }
    // An assignment row; hours empty unless given.
    void assign(int teacher, int niv, int numClass, int numMat, const Row &fields = {})
    {
        Row row{{"NumProf", teacher}, {"Niv", niv}, {"NumClass", numClass},
                {"NumMat", numMat}, {"Order", 1}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            row.insert(it.key(), it.value());
        school.insert(u("Affect"), row);
    }
    QVariant staff(int mat, const char *field)
    {
        return school.value(u("personns"), u(field), {{"Mat", mat}});
    }
    QVariant subjectValue(int code, const char *field, int order = 1)
    {
        return school.value(u("Matieres"), u(field), {{"NumMat", code}, {"Order", order}});
    }
    structure::ServiceSummary compute() { return structure::computeService(school.database()); }
    // The general report's run: subject rows of order 2 at most, assignment hours as typed.
    structure::ServiceSummary computeForTheReport()
    {
        structure::ServiceOptions options;
        options.maxOrder = 2;
        options.subjectHours = false;
        return structure::computeService(school.database(), options);
    }
    QVariant hoursOf(int niv, int numClass, int numMat)
    {
        return school.value(u("Affect"), u("Heures"),
                            {{"Niv", niv}, {"NumClass", numClass}, {"NumMat", numMat}});
    }

    // The worked example: subject 10 (18 hours due, large-class reduction 1, 5 hours at
    // levels 1 and 2) and a teacher holding 1.م.1 (38 pupils, 3 hours typed), 1.م.2 (30),
    // 2.م.1 (40) and a catch-up duty of 2 hours.
    int workedExample()
    {
        subject(10, {{"Hdut", 18}, {"R_nombre", 1}, {"A1", 5}, {"A2", 5}});
        pupils(1, 1, 38);
        pupils(1, 2, 30);
        pupils(2, 1, 40);
        const int teacher = school.addStaff({{"Nummat", 10}});
        assign(teacher, 1, 1, 10, {{"Heures", 3}});
        assign(teacher, 1, 2, 10);
        assign(teacher, 2, 1, 10);
        assign(teacher, 1000, 0, 10, {{"Heures", 2}});
        return teacher;
    }

    testsupport::School school;
};

TEST_F(ServiceTest, WorkedExample)
{
    const int teacher = workedExample();
    const structure::ServiceSummary summary = compute();
    EXPECT_EQ(summary.teachers, 1);

    // The typed 3 hours are replaced by the subject's 5, as the two empty rows get them.
    EXPECT_EQ(school.count(u("Affect"), {{"NumProf", teacher}, {"Heures", 5.0}}), 3);
    EXPECT_EQ(hoursOf(1000, 0, 10).toDouble(), 2);
    EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 17);
    EXPECT_EQ(staff(teacher, "Eleve").toInt(), 108);
    EXPECT_EQ(staff(teacher, "R_nombre").toInt(), 0);
    EXPECT_FALSE(staff(teacher, "R_nombre").isNull());
    EXPECT_DOUBLE_EQ(staff(teacher, "Maxdut").toDouble(), 18);
    EXPECT_EQ(staff(teacher, "R_autre").toInt(), 0);
    EXPECT_FALSE(staff(teacher, "R_autre").isNull());
    EXPECT_DOUBLE_EQ(staff(teacher, "Hmoin").toDouble(), 1);
    EXPECT_TRUE(staff(teacher, "Hplus").isNull());

    const QString text = staff(teacher, "Affect").toString();
    const QStringList lines = text.split(QChar(13));
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_EQ(lines[0], u(" 1.م.1    |    38    |     5"));
    EXPECT_EQ(lines[1], u(" 1.م.2    |    30    |     5"));
    EXPECT_EQ(lines[2], u(" 2.م.1    |    40    |     5"));
    EXPECT_EQ(lines[3], u(" إستدراك    |     --     |     2"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_FALSE(text.contains(QChar(10)));
    EXPECT_EQ(staff(teacher, "Affect2").toString(), u("1.م.1  1.م.2  2.م.1  إستدراك  "));
}

TEST_F(ServiceTest, FourthLargeClassGrantsTheReduction)
{
    const int teacher = workedExample();
    pupils(2, 2, 37);
    assign(teacher, 2, 2, 10);
    compute();
    EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 22);
    EXPECT_EQ(staff(teacher, "R_nombre").toInt(), 1);
    EXPECT_DOUBLE_EQ(staff(teacher, "Hplus").toDouble(), 5);
    EXPECT_TRUE(staff(teacher, "Hmoin").isNull());
}

// Two classes of 38 and 40 pupils, 5 hours each, reduction 2: b is 8 where an hour is taken
// off per large class, 10 elsewhere; subjects 20 and 30 never grant it.
TEST_F(ServiceTest, LargeClassRuleBySubject)
{
    pupils(1, 1, 38);
    pupils(2, 1, 40);
    const struct
    {
        int code;
        int reduction;
    } cases[] = {{10, 0}, {40, 0}, {60, 0}, {70, 0}, {50, 2}, {110, 2}, {20, 0}, {30, 0}};
    QList<std::pair<int, int>> teachers;
    for (const auto &c : cases) {
        subject(c.code, {{"Hdut", 18}, {"R_nombre", 2}, {"A1", 5}, {"A2", 5}});
        const int teacher = school.addStaff({{"Nummat", c.code}});
        assign(teacher, 1, 1, c.code);
        assign(teacher, 2, 1, c.code);
        teachers.append({teacher, c.reduction});
    }
    compute();
    for (int i = 0; i < teachers.size(); ++i) {
        SCOPED_TRACE(cases[i].code);
        EXPECT_EQ(staff(teachers[i].first, "R_nombre").toInt(), teachers[i].second);
        EXPECT_DOUBLE_EQ(staff(teachers[i].first, "Hmoin").toDouble(),
                         18 - teachers[i].second - 10);
    }
}

TEST_F(ServiceTest, ThirtyFivePupilsIsNoLargeClass)
{
    subject(50, {{"Hdut", 18}, {"R_nombre", 1}, {"A1", 10}});
    pupils(1, 1, 35);
    pupils(1, 2, 36);
    const int small = school.addStaff({{"Nummat", 50}});
    const int large = school.addStaff({{"Nummat", 50}});
    assign(small, 1, 1, 50);
    assign(large, 1, 2, 50);
    compute();
    EXPECT_EQ(staff(small, "R_nombre").toInt(), 0);
    EXPECT_EQ(staff(large, "R_nombre").toInt(), 1);
}

// realise against the net service: equal, below, above, reductions above the service due, no
// assignment at all. The general report's run keeps the hours each case types.
TEST_F(ServiceTest, HoursAboveAndBelowTheNetService)
{
    subject(50, {{"Hdut", 18}, {"R_autre", 2}, {"A1", 4}});
    pupils(1, 1, 20);
    const struct
    {
        QVariant maxdut;
        QVariant rAutre;
        double hours; // 0: no assignment
        QVariant plus;
        QVariant minus;
    } cases[] = {
        {QVariant(), QVariant(), 16, QVariant(), QVariant()},    // 18 - 2 = 16: equal
        {QVariant(), QVariant(), 12, QVariant(), 4.0},
        {20, 1, 21, 2.0, QVariant()},                             // typed figures kept
        {3, 5, 4, 6.0, QVariant()},                               // net -2: 4 + 2
        {QVariant(), QVariant(), 0, QVariant(), 16.0},            // no assignment row
    };
    QList<int> teachers;
    for (const auto &c : cases) {
        const int teacher =
            school.addStaff({{"Nummat", 50}, {"Maxdut", c.maxdut}, {"R_autre", c.rAutre}});
        if (c.hours > 0)
            assign(teacher, 1, 1, 50, {{"Heures", c.hours}});
        teachers << teacher;
    }
    computeForTheReport();
    for (int i = 0; i < teachers.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(staff(teachers[i], "Hplus"), cases[i].plus);
        EXPECT_EQ(staff(teachers[i], "Hmoin"), cases[i].minus);
        EXPECT_DOUBLE_EQ(staff(teachers[i], "Realise").toDouble(), cases[i].hours);
    }
    EXPECT_DOUBLE_EQ(staff(teachers[2], "Maxdut").toDouble(), 20);
    EXPECT_EQ(staff(teachers[2], "R_autre").toInt(), 1);
    EXPECT_EQ(staff(teachers[4], "Eleve").toInt(), 0);
    EXPECT_TRUE(staff(teachers[4], "Affect").isNull());
}

// A teacher of 40 (main) and 41 (second, a subject row of order 2 in every school): computed
// in both passes; the service due of the first pass stays, realise counts every line.
TEST_F(ServiceTest, TeacherOfSeveralSubjects)
{
    subject(40, {{"Hdut", 18}, {"R_nombre", 1}, {"A1", 6}});
    subject(41, {{"Hdut", 20}, {"R_autre", 1}, {"A1", 2}});
    pupils(1, 1, 30);
    const int teacher = school.addStaff({{"Nummat", 40}, {"Nummat2", 41}});
    assign(teacher, 1, 1, 40);
    assign(teacher, 1, 1, 41);
    compute();
    EXPECT_DOUBLE_EQ(staff(teacher, "Maxdut").toDouble(), 18);
    EXPECT_EQ(staff(teacher, "R_autre").toInt(), 0);
    EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 8);
    EXPECT_DOUBLE_EQ(staff(teacher, "Hmoin").toDouble(), 10);
    EXPECT_EQ(staff(teacher, "Eleve").toInt(), 60);
    EXPECT_EQ(staff(teacher, "Affect2").toString(), u("1.م.1  1.م.1  "));
    // Each subject's level sums take his hours in the other subject too, as they stand at
    // that subject's pass.
    EXPECT_DOUBLE_EQ(subjectValue(40, "Moyen").toDouble(), 6);
    EXPECT_DOUBLE_EQ(subjectValue(41, "Moyen", 2).toDouble(), 8);
    EXPECT_DOUBLE_EQ(subjectValue(40, "SMaxDu").toDouble(), 18);
    // Listed only through his second subject: not in the totals of 41.
    EXPECT_DOUBLE_EQ(subjectValue(41, "SMaxDu", 2).toDouble(), 0);
}

// A head teacher's record gets the same figures as any teacher's; his marks stay.
TEST_F(ServiceTest, HeadTeacher)
{
    subject(60, {{"Hdut", 18}, {"A3", 5}});
    pupils(3, 1, 25);
    const int head = school.addStaff({{"Nummat", 60}, {"Respclass", true}, {"Postcal", u("أ.ر")}});
    assign(head, 3, 1, 60);
    compute();
    EXPECT_DOUBLE_EQ(staff(head, "Realise").toDouble(), 5);
    EXPECT_DOUBLE_EQ(staff(head, "Hmoin").toDouble(), 13);
    EXPECT_EQ(staff(head, "Respclass").toBool(), true);
    EXPECT_EQ(staff(head, "Postcal").toString(), u("أ.ر"));
}

TEST_F(ServiceTest, NinetyNineClearsTheFiguresEachTime)
{
    subject(50, {{"Hdut", 18}, {"R_autre", 2}, {"A1", 4}});
    pupils(1, 1, 20);
    const int teacher = school.addStaff({{"Nummat", 50}, {"NCL", u("99")}});
    assign(teacher, 1, 1, 50);
    for (int run = 0; run < 2; ++run) {
        compute();
        for (const char *field : {"Maxdut", "R_nombre", "R_autre", "Hplus", "Hmoin"})
            EXPECT_TRUE(staff(teacher, field).isNull()) << field;
        EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 4);
        EXPECT_FALSE(staff(teacher, "Affect").isNull());
    }
}

// Every class row of the subject takes the subject's hours of its level at each computation,
// typed hours included (an empty level hour empties the row); duty rows and the rows of a
// subject the teacher is not computed in keep theirs. The general report's run keeps them all.
TEST_F(ServiceTest, SubjectHoursReplaceTypedHours)
{
    subject(10, {{"Hdut", 18}, {"A1", 5}});
    pupils(1, 1, 20);
    pupils(1, 2, 20);
    pupils(2, 1, 20);
    const int teacher = school.addStaff({{"Nummat", 10}});
    assign(teacher, 1, 1, 10, {{"Heures", 4}});
    assign(teacher, 1, 2, 10);
    assign(teacher, 2, 1, 10, {{"Heures", 3}});
    assign(teacher, 3000, 0, 10, {{"Heures", 1}});
    assign(teacher, 1, 1, 90, {{"Heures", 2}}); // no subject row 90
    const struct
    {
        bool report;
        QVariant h11, h12, h21;
        double realise;
    } cases[] = {
        {true, 4.0, QVariant(), 3.0, 4 + 0 + 3 + 1 + 2},
        {false, 5.0, 5.0, QVariant(), 5 + 5 + 0 + 1 + 2},
        {true, 5.0, 5.0, QVariant(), 5 + 5 + 0 + 1 + 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        if (c.report)
            computeForTheReport();
        else
            compute();
        EXPECT_EQ(hoursOf(1, 1, 10), c.h11);
        EXPECT_EQ(hoursOf(1, 2, 10), c.h12);
        EXPECT_EQ(hoursOf(2, 1, 10), c.h21);
        EXPECT_EQ(hoursOf(3000, 0, 10).toDouble(), 1);
        EXPECT_EQ(hoursOf(1, 1, 90).toDouble(), 2);
        EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), c.realise);
    }
}

// A change of the subject's hours reaches the rows at the next computation.
TEST_F(ServiceTest, NewSubjectHoursReachEveryRow)
{
    const int teacher = workedExample();
    compute();
    school.database().execSql(u("UPDATE Matieres SET A1 = 4 WHERE NumMat = 10"));
    compute();
    EXPECT_EQ(hoursOf(1, 1, 10).toDouble(), 4);
    EXPECT_EQ(hoursOf(1, 2, 10).toDouble(), 4);
    EXPECT_EQ(hoursOf(2, 1, 10).toDouble(), 5);
    EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 4 + 4 + 5 + 2);
}

TEST_F(ServiceTest, BothGroupsOfAClassMakeOneLine)
{
    subject(110, {{"Hdut", 18}, {"A2", 2}});
    pupils(2, 3, 30);
    const int teacher = school.addStaff({{"Nummat", 110}});
    assign(teacher, 2, 3, 110, {{"Groupe", 1}});
    assign(teacher, 2, 3, 110, {{"Groupe", 2}});
    compute();
    EXPECT_EQ(staff(teacher, "Affect").toString(), u(" 2.م.3    |    30    |     4\r"));
    EXPECT_EQ(staff(teacher, "Eleve").toInt(), 30);
}

// The subject's own figures: classes needed, duties by kind, totals of order-1 rows only.
TEST_F(ServiceTest, SubjectFigures)
{
    school.addLevel(2, 3);
    subject(50, {{"Hdut", 18}, {"A2", 4}});
    school.insert(u("Matieres"),
                  {{"NumMat", 50}, {"Order", 2}, {"NO", 99}, {"P6", 50}, {"A2", 4}, {"Hdut", 18}});
    pupils(2, 1, 30);
    const int teacher = school.addStaff({{"Nummat", 50}, {"Maxdut", 20}});
    assign(teacher, 2, 1, 50);
    assign(teacher, 2000, 0, 50, {{"Heures", 2}});
    assign(teacher, 7000, 0, 50, {{"Heures", 1}});
    assign(teacher, 9000, 0, 50, {{"Heures", 3}});
    assign(teacher, 8000, 0, 50, {{"Heures", 1}, {"Order", 2}});
    compute();

    EXPECT_DOUBLE_EQ(subjectValue(50, "R2").toDouble(), 12);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R2000").toDouble(), 2);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R6000").toDouble(), 1);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R9").toDouble(), 3);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R1000").toDouble(), 0);
    // 4 class hours, 2 + 1 duties; reception (7000) and completion (9000) are not in it.
    EXPECT_DOUBLE_EQ(subjectValue(50, "Moyen").toDouble(), 7);
    EXPECT_DOUBLE_EQ(subjectValue(50, "SRealise").toDouble(), 11);
    EXPECT_DOUBLE_EQ(subjectValue(50, "SMaxDu").toDouble(), 20);
    EXPECT_DOUBLE_EQ(subjectValue(50, "Smoins").toDouble(), 9);
    EXPECT_EQ(subjectValue(50, "Niv3").toInt(), 3);

    EXPECT_DOUBLE_EQ(subjectValue(50, "R2000", 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R6000", 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R9", 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(subjectValue(50, "Moyen", 2).toDouble(), 4);
    EXPECT_DOUBLE_EQ(subjectValue(50, "SMaxDu", 2).toDouble(), 0);
    EXPECT_DOUBLE_EQ(subjectValue(50, "R2", 2).toDouble(), 12);
}

// The subjects' totals are set back only on the rows a run goes over: every row for the
// assignments window, rows of order 2 at most for the general report; order 1 rows get the sums.
TEST_F(ServiceTest, SubjectTotalsOfTheRowsTheRunTakes)
{
    subject(50, {{"Hdut", 18}, {"A1", 4}});
    for (int order : {2, 3}) {
        school.insert(u("Matieres"), {{"NumMat", 50}, {"Order", order}, {"NO", 90 + order},
                                      {"P6", 50}, {"A1", 4}, {"SMaxDu", 7}, {"SPlus", 7},
                                      {"Smoins", 7}, {"SReduc", 7}});
    }
    pupils(1, 1, 20);
    const int teacher = school.addStaff({{"Nummat", 50}, {"R_autre", 1}});
    assign(teacher, 1, 1, 50, {{"Heures", 4}});
    const struct
    {
        bool report;
        double order3;
    } cases[] = {{true, 7}, {false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        if (c.report)
            computeForTheReport();
        else
            compute();
        for (const char *field : {"SMaxDu", "SPlus", "Smoins", "SReduc"}) {
            SCOPED_TRACE(field);
            EXPECT_EQ(subjectValue(50, field, 2).toDouble(), 0);
            EXPECT_EQ(subjectValue(50, field, 3).toDouble(), c.order3);
        }
        // 18 due, 1 off, 4 delivered: 13 below.
        EXPECT_DOUBLE_EQ(subjectValue(50, "SMaxDu").toDouble(), 18);
        EXPECT_DOUBLE_EQ(subjectValue(50, "SReduc").toDouble(), 1);
        EXPECT_DOUBLE_EQ(subjectValue(50, "Smoins").toDouble(), 13);
        EXPECT_DOUBLE_EQ(subjectValue(50, "SPlus").toDouble(), 0);
    }
}

// A failure half-way through: every staff record, subject row and assignment as it was.
TEST_F(ServiceTest, FailureLeavesEverythingAsItWas)
{
    subject(10, {{"Hdut", 18}, {"A1", 5}});
    pupils(1, 1, 20);
    QList<int> teachers;
    for (int i = 0; i < 3; ++i) {
        const int teacher = school.addStaff({{"Nummat", 10}, {"Realise", 1.5}});
        assign(teacher, 1, 1, 10);
        teachers << teacher;
    }
    school.database().execSql(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON personns WHEN new.Mat = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
            .arg(teachers[1]));
    EXPECT_THROW(compute(), db::Error);
    for (int teacher : teachers) {
        EXPECT_DOUBLE_EQ(staff(teacher, "Realise").toDouble(), 1.5);
        EXPECT_TRUE(staff(teacher, "Maxdut").isNull());
        EXPECT_TRUE(staff(teacher, "Affect").isNull());
    }
    EXPECT_EQ(school.count(u("Affect"), {{"Heures", QVariant()}}), 3);
    EXPECT_TRUE(subjectValue(10, "Moyen").isNull());
}

} // namespace
