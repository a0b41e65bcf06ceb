// The staff pages of the general report: the two subject pages of a subject nobody teaches,
// and the cover of the official timetables on both papers with the head's observations.
#include "structure/BackPage.h"
#include "structure/PR_Etat301.h"
#include "tests/staff/StaffTest.h"

namespace {

// Reads the texts of two kinds of report page straight from their forms, without scripting a
// dialog or preview. The fixture gives subject 10 a teacher and leaves subject 40 without one, and
// only() narrows the subject table before a form is built on it. Page checks come in two
// strengths: holds() finds a part anywhere in the joined page, while contains() on the page itself
// wants one whole text.
bool holds(const QStringList &page, const QString &part)
{
    return page.join(QLatin1Char('\n')).contains(part);
}

// Subject 10 taught by the fixture's teacher, subject 40 by nobody.
class ReportStaffPagesTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        school->addSubject(10, 4, {{"NomAr", u("رياضيات")}, {"Order", 1}});
        school->addSubject(40, 2, {{"NomAr", u("علوم")}, {"Order", 1}});
        school->database().execSql(
            u("update Personns set Nummat=10, Realise=17, Maxdut=18, Drecrut='2019-09-01' "
              "where Mat=:t"),
            {{"t", teacher}});
        loginAsOffice();
        Data1->IMP.open();
    }

    // The subject list restricted to one subject, as the hub leaves it for a print.
    static void only(int numMat)
    {
        db::Table &m = Data1->matieres;
        m.setFilter(u("NumMat=") + QString::number(numMat));
        m.setFiltered(true);
        // The filter leaves a single row; this makes it the current one.
        m.first();
    }
};

TEST_F(ReportStaffPagesTest, SubjectPagesOfASubjectNobodyTeaches)
{
    const struct
    {
        int subject;
        bool teacherLine;
    } cases[] = {{10, true}, {40, false}};
    // Runs the same checks on both subjects. The headings must be there either way, and just the
    // teacher's line may differ.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.subject);
        only(c.subject);
        const QString name = c.subject == 10 ? u("رياضيات") : u("علوم");
        for (bool a3 : {true, false}) {
            TPR_Etat301 form(a3);
            const QList<QStringList> sheet = form.QuickRep1.pageTexts();
            // The subject page takes one sheet on either paper; the message tells which of the two
            // failed.
            ASSERT_EQ(sheet.size(), 1) << a3;
            for (const char *heading : {"المناصب", "الخدمة المؤداة أسبوعيا", "الفـــرق",
                                        "المجمـــــــــــــــــــوع"}) {
                EXPECT_TRUE(holds(sheet[0], u(heading))) << heading;
            }
            EXPECT_TRUE(sheet[0].contains(name));
            // Comparing with the flag checks both directions: the name must appear for subject 10
            // and must be absent for subject 40.
            EXPECT_EQ(holds(sheet[0], u("بن علي")), c.teacherLine);
        }
        TPR_Etat301 form(false);
        const QList<QStringList> distribution = form.QuickRep2.pageTexts();
        ASSERT_EQ(distribution.size(), 1);
        for (const char *heading : {"التوزيـــع التربــوي", "الإسم و اللقب", "تاريخ التعيين",
                                    "سا.منجزة", "مدير المؤسسة"}) {
            EXPECT_TRUE(holds(distribution[0], u(heading))) << heading;
        }
        EXPECT_TRUE(distribution[0].contains(name));
        EXPECT_EQ(holds(distribution[0], u("بن علي")), c.teacherLine);
        // The recruitment date set in SetUp as 2019-09-01 is printed day first, and goes with the
        // teacher's line.
        EXPECT_EQ(distribution[0].contains(u("01/09/2019")), c.teacherLine);
    }
    // Takes away the restriction that the last call of only() left on the shared subject table.
    Data1->matieres.setFilter(QString());
}

TEST_F(ReportStaffPagesTest, OfficialTimetablesCoverOnBothPapers)
{
    const QStringList comment = {u("تطبيق المواقيت تام في كل المواد"), u("نقص في أستاذ علوم")};
    enum { OfficialTimetables = 4 };
    BackPage a3(OfficialTimetables, true, comment);
    const QList<QStringList> sheet = a3.document().pageTexts();
    ASSERT_EQ(sheet.size(), 1);
    BackPage a4(OfficialTimetables, false, comment);
    const QList<QStringList> pages = a4.document().pageTexts();
    // A3 holds the cover and the observations on one sheet; A4 splits them, with the cover at
    // index 0 and the observations at index 1.
    ASSERT_EQ(pages.size(), 2);
    for (const char *text : {"5.9.1", "نطبيق المواقيت الرسمية",
                             "APPLICATION DES HORAIRES OFFICIELS"}) {
        EXPECT_TRUE(holds(sheet[0], u(text))) << text;
        EXPECT_TRUE(holds(pages[0], u(text))) << text;
        // Guards the split itself: a cover text repeated on the second A4 page would be a fault
        // even though the first is complete.
        EXPECT_FALSE(holds(pages[1], u(text))) << text;
    }
    for (const QString &line : comment) {
        EXPECT_TRUE(holds(sheet[0], line));
        EXPECT_TRUE(holds(pages[1], line));
        EXPECT_FALSE(holds(pages[0], line));
    }
    // The closing goes with the observations, so it is looked for on the second A4 page.
    for (const char *text : {"ملاحظــات مــديـر المؤسســــة", "مدير المؤسسة"}) {
        EXPECT_TRUE(holds(sheet[0], u(text))) << text;
        EXPECT_TRUE(holds(pages[1], u(text))) << text;
    }
}

} // namespace
