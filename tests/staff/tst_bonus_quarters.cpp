// The bonus quarter lists of the print menu: for a teacher and an administrative member with
// the same monthly points, each quarter's list shows the same figures, under its own ordinal
// and category line.
#include "tests/staff/StaffTest.h"

#include <QRegularExpression>

namespace {

class BonusQuartersTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        for (const auto &[mat, nature] : {std::pair{teacher, 1}, std::pair{clerk, 2}}) {
            testsupport::Row row{{"Mat", mat}, {"Nature", nature}};
            // Points that differ from month to month, so that every quarter has its own.
            for (int m = 1; m <= 12; ++m) {
                row.insert(QStringLiteral("Abs%1").arg(m), m % 4);
                row.insert(QStringLiteral("Retard%1").arg(m), (m * 2) % 3);
                row.insert(QStringLiteral("Conf%1").arg(m), m % 2 + 1);
                row.insert(QStringLiteral("Educ%1").arg(m), 1);
                row.insert(QStringLiteral("Inov%1").arg(m), m % 3);
            }
            school->insert(QStringLiteral("allocs"), row);
        }
        loginAsOffice();
    }

    // The list's page of one command.
    QStringList print(const char *command)
    {
        ui::ScriptedInteraction script;
        script.answerPreview();
        shell::mainCommands()->run(u(command));
        return script.requests().value(0).pages.value(0);
    }

    static QStringList figures(const QStringList &page)
    {
        static const QRegularExpression figure(QStringLiteral("^\\d+(\\.\\d+)?$"));
        QStringList found;
        for (const QString &text : page)
            if (figure.match(text).hasMatch())
                found << text;
        return found;
    }
};

TEST_F(BonusQuartersTest, StaffListShowsTheTeachersQuarterFigures)
{
    const struct
    {
        const char *teachers;
        const char *staff;
        const char *ordinal;
    } quarters[] = {{"N154Click", "N1490Click", "الأول"},
                    {"N10Click", "N148Click", "الثاني"},
                    {"N1520Click", "N147Click", "الثالث"},
                    {"N151Click", "N1460Click", "الرابع"}};
    QList<QStringList> seen;
    for (const auto &q : quarters) {
        SCOPED_TRACE(q.ordinal);
        const QStringList teachers = print(q.teachers);
        const QStringList staff = print(q.staff);
        EXPECT_TRUE(teachers.contains(u(q.ordinal)));
        EXPECT_TRUE(teachers.contains(u("السداسي :")));
        EXPECT_TRUE(staff.contains(u(q.ordinal)));
        EXPECT_TRUE(teachers.contains(u("الخاص بأساتذة التعليم الأساسي")));
        EXPECT_TRUE(staff.contains(u("الخاص بالموظفين الإداريين")));
        EXPECT_TRUE(teachers.join(u("|")).contains(u("بن علي")));
        EXPECT_FALSE(teachers.join(u("|")).contains(u("قاسمي")));
        EXPECT_TRUE(staff.join(u("|")).contains(u("قاسمي")));
        EXPECT_FALSE(staff.join(u("|")).contains(u("بن علي")));
        // The category filter stays in place.
        EXPECT_EQ(Data1->Personnels.filter(), u("Nature=2"));
        const QStringList figuresOfTeachers = figures(teachers);
        ASSERT_FALSE(figuresOfTeachers.isEmpty());
        EXPECT_EQ(figures(staff), figuresOfTeachers);
        seen << figuresOfTeachers;
    }
    // Each quarter prints its own columns.
    for (int a = 0; a < seen.size(); ++a)
        for (int b = a + 1; b < seen.size(); ++b)
            EXPECT_NE(seen[a], seen[b]) << a + 1 << " and " << b + 1;
}

} // namespace
