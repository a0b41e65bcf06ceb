// The staff file's letters and orders: about the absence chosen, the lateness rows listed, the
// form of address.
#include "platform/report/Fit.h"
#include "platform/report/Output.h"
#include "shell/Main1_commands.h"
#include "staff/PR_Etat311.h"
#include "staff/PR_Etat421.h"
#include "staff/PR_Pers_tab1.h"
#include "tests/staff/StaffTest.h"

#include <QAction>
#include <QMenu>

namespace {

// Prints a staff member's letters and forms through the real commands and menus, then compares the
// texts on the previewed pages with known data. Set-up stores one teacher's absences and lateness
// rows and opens the staff file on that teacher; the tests then move the shared Data1 datasets to
// the row a letter should be about. Menu letters go through print(), which returns each page as a
// flat list of texts, and after() reads the values that follow a caption. Rows changed by direct
// SQL need a refresh, and usually a new locate, before anything is printed. Several tests also
// check that printing leaves the filter and current row as they were.
class StaffLettersTest : public StaffTest
{
protected:
    // The rows are stored before the staff file is opened, so its datasets load them. The window
    // must exist and stand on the teacher before the absences page is clicked, since the tests use
    // its menus directly.
    void SetUp() override
    {
        StaffTest::SetUp();
        school->database().execSql(u("update personns set Cadre=:c, Adresse=:a where Mat=:m"),
                                   {{"c", u("أستاذ التعليم المتوسط")},
                                    {"a", u("حي 20 أوت البليدة")}, {"m", teacher}});
        // Two days off without pay, then a five-day sick leave (the second row): the letters
        // must be about the row chosen, not the first.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 12, 2)},
                                          {"Fin", QDate(2024, 12, 3)}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 11, 4)},
                                          {"Fin", QDate(2024, 11, 8)},
                                          {"Type", u("مرضية")},
                                          {"Dicision", u("بالراتب")}});
        // 7 October is entered twice on purpose: three rows but two distinct days, which tells a
        // count of days from a count of rows.
        for (const QDate &day : {QDate(2024, 10, 7), QDate(2024, 10, 7), QDate(2024, 10, 9)})
            school->addLateness(teacher, {{"DRetard", day}});
        loginAsOffice();
        shell::mainCommands()->run(u("Fichier04Click"));
        EXPECT_TRUE(PR_Pers_tab1);
        EXPECT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
        PR_Pers_tab1->PageButtons[4]->click(); // the absences page opens its records
    }

    // Finds an entry by its exact text, so a reworded menu entry fails here with the text that was
    // looked for.
    QAction *entry(QMenu *menu, const char *text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == u(text))
                return a;
        ADD_FAILURE() << text;
        return nullptr;
    }

    // The pages a menu entry previews; every text fits its box.
    QList<QStringList> print(QMenu *menu, const char *text)
    {
        // Two records of the same preview: the recorder keeps the laid-out pages, needed to
        // measure texts against their boxes, while the script keeps the plain texts that are
        // returned. The answer is queued before trigger() because the preview is requested while
        // that call runs.
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerPreview();
        entry(menu, text)->trigger();
        for (const QList<report::Page> &pages : recorder.previews())
            for (const report::Page &page : pages)
                for (const report::Misfit &m : report::misfits(page))
                    ADD_FAILURE() << text << ": " << m.describe(page).toStdString();
        // With no request at all, value(0) gives a default one whose page list is empty, so the
        // callers' check on the page count fails instead of an index running out of range.
        return script.requests().value(0).pages;
    }

    // Returns up to n texts that follow the first exact match of caption, in page order. A missing
    // caption gives an empty list and a page that ends early gives a shorter one, so either fails
    // against the expected values. For "مدتها :" and n = 4 the leave letter gives 5, يوم, من : and
    // 04/11/2024.
    static QStringList after(const QStringList &page, const QString &caption, int n)
    {
        const qsizetype at = page.indexOf(caption);
        return at < 0 ? QStringList() : page.mid(at + 1, n);
    }
};

} // namespace

TEST_F(StaffLettersTest, AbsenceLettersAreAboutTheAbsenceChosen)
{
    TData1 &d = *Data1;
    // Chosen once, before the loop: every later case relies on the previous print having left this
    // row current, which the last check of the loop verifies. 4 to 8 November, both ends counted,
    // gives the 5 days expected below.
    ASSERT_TRUE(d.Absences.locate(u("Debut"), QDate(2024, 11, 4)));
    const struct
    {
        const char *entry;
        const char *subject;
        const char *caption;
        QStringList expected;
    } cases[] = {
        {"قرار عطلة", "قـــرار عطلـــة", "مدتها :", {u("5"), u("يوم"), u("من :"), u("04/11/2024")}},
        {"قرار عطلة مرضية", "قـــرار عطلـــة مـرضيــة", "ابتداءا من :",
         {u("04/11/2024"), u("إلى :"), u("08/11/2024")}},
        {"أمر بخصم من الراتب", "أمر بخصم من الراتب", "السيد مقتصد المؤسسة بخصم",
         {u("5"), u("يوم")}},
        {"أمر بالالتحاق", "أمــر بالالتحــاق", "إنك تغيبت منذ :", {u("04/11/2024")}},
    };
    for (const auto &c : cases) {
        // The menu is never popped up here, so the signal that updates its entries has to be
        // emitted by hand.
        emit PR_Pers_tab1->AbsencesMenu->aboutToShow(); // a sick leave: every letter offered
        const QList<QStringList> pages = print(PR_Pers_tab1->AbsencesMenu, c.entry);
        ASSERT_EQ(pages.size(), 1) << c.entry;
        EXPECT_TRUE(pages[0].contains(u(c.subject))) << c.entry;
        EXPECT_EQ(after(pages[0], u(c.caption), int(c.expected.size())), c.expected) << c.entry;
        EXPECT_TRUE(pages[0].contains(u("بن علي أحمد"))) << c.entry;
        // The file shows the same member and absence afterwards.
        EXPECT_EQ(d.Personnels.field(u("Mat")).asInteger(), teacher) << c.entry;
        EXPECT_EQ(d.Absences.field(u("Debut")).asDate(), QDate(2024, 11, 4)) << c.entry;
    }
}

TEST_F(StaffLettersTest, TheSickLeaveDecisionIsOfferedForSickOrMaternityLeaveOnly)
{
    TData1 &d = *Data1;
    const struct
    {
        const char *type;
        bool offered;
    } cases[] = {{"مرضية", true}, {"أمومة", true}, {"خاصة", false}, {"", false}};
    for (const auto &c : cases) {
        school->database().execSql(u("update Absences set Type=:t where Debut='2024-11-04'"),
                                   {{"t", QString::fromUtf8(c.type)}});
        // The type was changed by SQL behind the open dataset; without the refresh the menu would
        // judge the old value. The row is then located again so that the menu looks at this
        // absence.
        d.Absences.refresh();
        ASSERT_TRUE(d.Absences.locate(u("Debut"), QDate(2024, 11, 4)));
        emit PR_Pers_tab1->AbsencesMenu->aboutToShow();
        // Both outcomes are compared, so an entry left enabled by the previous case is caught when
        // خاصة or the empty type follows أمومة.
        EXPECT_EQ(PR_Pers_tab1->SickLeave->isEnabled(), c.offered) << c.type;
    }
}

TEST_F(StaffLettersTest, LatenessDeductionCountsTheDaysOfTheRowsListed)
{
    TData1 &d = *Data1;
    // The days are the listed rows' distinct dates, whatever the current absence says.
    const struct
    {
        const char *filter;
        int days;
    } cases[] = {{"", 2}, {"DRetard='2024-10-07'", 1}, {"DRetard>'2024-10-30'", 0}};
    // Unfiltered, the rows 7, 7 and 9 October make 2 days; filtered on 7 October, two rows make 1
    // day; after 30 October no row is left and the count is 0.
    for (const auto &c : cases) {
        d.Retards.setFilter(u(c.filter));
        EXPECT_EQ(staff::latenessDays(d), c.days) << c.filter;
    }
    // The last case leaves no row listed, so the filter must go before 9 October can be located.
    // The empty filter is also what the end of the test expects to find again.
    d.Retards.setFilter(QString());

    // From the file: the current lateness row alone, and the filter back afterwards.
    ASSERT_TRUE(d.Retards.locate(u("DRetard"), QDate(2024, 10, 9)));
    // The absences menu has an entry with the same text; the menu passed in decides that this
    // letter is about lateness.
    const QList<QStringList> pages = print(PR_Pers_tab1->LatenessMenu, "أمر بخصم من الراتب");
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    // One day, although the file holds two distinct ones: only the current row counts when
    // printing from here. The single "يوم :" caption below confirms that 7 October is not listed
    // as well.
    EXPECT_EQ(after(page, u("السيد مقتصد المؤسسة بخصم"), 2), (QStringList{u("1"), u("يوم")}));
    EXPECT_EQ(page.count(u("يوم :")), 1);
    EXPECT_EQ(after(page, u("يوم :"), 1), QStringList{u("09/10/2024")});
    EXPECT_TRUE(page.contains(u("- نظرا لتأخراته(ها) المتكررة ")));
    EXPECT_TRUE(d.Retards.filter().isEmpty());
    EXPECT_EQ(d.Retards.recordCount(), 3);
}

TEST_F(StaffLettersTest, AMemberWithoutAbsencesGetsLettersWithEmptyDates)
{
    school->database().execSql(u("delete from Absences"));
    Data1->Absences.refresh();
    const QList<QStringList> pages = print(PR_Pers_tab1->AbsencesMenu, "قرار عطلة");
    ASSERT_EQ(pages.size(), 1);
    // The unit follows the caption directly: where the leave of five days printed 5, no text is
    // printed at all, not even a zero.
    EXPECT_EQ(after(pages[0], u("مدتها :"), 1), QStringList{u("يوم")});
    EXPECT_TRUE(pages[0].contains(u("بن علي أحمد")));
}

TEST_F(StaffLettersTest, TheFileRequestAddressesTheMemberBySexAndFamilyState)
{
    school->database().execSql(u("update personns set DerEts=:e where Mat=:m"),
                               {{"e", u("متوسطة ابن باديس")}, {"m", teacher}});
    // The first two cases differ only in sex and the last two only in family state, so each change
    // of salutation has one cause.
    const struct
    {
        const char *sex, *family, *salutation;
    } cases[] = {{"ذكر", "متزوج/ة", "السيد :"},
                 {"أنثى", "متزوج/ة", "السيدة :"},
                 {"أنثى", "أعزب/ة", "الآنسة :"}};
    for (const auto &c : cases) {
        school->database().execSql(u("update personns set Sex=:s, SF=:f where Mat=:m"),
                                   {{"s", u(c.sex)}, {"f", u(c.family)}, {"m", teacher}});
        // Each case rewrites the member by SQL, so the dataset is reloaded and the teacher located
        // again before the letter reads the current row.
        Data1->Personnels.refresh();
        ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
        const QList<QStringList> pages = print(PR_Pers_tab1->DataMenu, "طلب ملف إداري");
        ASSERT_EQ(pages.size(), 1) << c.salutation;
        EXPECT_EQ(after(pages[0], u("الرجاء منكم موافاتي بالملف الإداري الخاص  بـ :"), 1),
                  QStringList{u(c.salutation)});
        EXPECT_EQ(after(pages[0], u("إلى السيد مدير :"), 1), QStringList{u("متوسطة ابن باديس")});
    }
}

TEST_F(StaffLettersTest, TheWishCardIsForTheMemberShownAndTheComingYear)
{
    TData1 &d = *Data1;
    // A filter is set so that the checks at the end can tell a restored filter from one that was
    // merely cleared.
    d.Personnels.setFilter(u("Nature=1"));
    ASSERT_TRUE(d.Personnels.locate(u("Mat"), teacher));
    report::PreviewRecorder recorder;
    ui::ScriptedInteraction script;
    script.answerPreview();
    staff::printWishCard();
    const QList<QStringList> pages = script.requests().value(0).pages;
    ASSERT_EQ(pages.size(), 1);
    const QStringList &page = pages[0];
    EXPECT_TRUE(page.contains(u("تصريــح بالرغبــة")));
    // The card puts two spaces between family name and first name, unlike the absence letters with
    // one; texts are compared exactly, so the spacing matters.
    EXPECT_EQ(after(page, u("الإسم و اللقب :"), 1), QStringList{u("بن علي  أحمد")});
    // Both pairs of years are the coming school year.
    EXPECT_EQ(after(page, u("- المشاركة في حركة التنقل للموظفين للسنة الدراسية :"), 3),
              (QStringList{u("2025"), u("/"), u("2026")}));
    EXPECT_EQ(after(page, u("على منصب للسنة الدراسية :"), 3),
              (QStringList{u("2025"), u("/"), u("2026")}));
    for (const report::Page &p : recorder.previews().value(0))
        for (const report::Misfit &m : report::misfits(p))
            ADD_FAILURE() << m.describe(p).toStdString();
    EXPECT_EQ(d.Personnels.filter(), u("Nature=1"));
    EXPECT_EQ(d.Personnels.field(u("Mat")).asInteger(), teacher);
}

TEST_F(StaffLettersTest, TheParticipationFormCarriesTheMembersWishesAndScalePoints)
{
    TData1 &d = *Data1;
    // The career dates are counted back from today so that the lengths of service, and with them
    // the points, stay the same whenever the test runs. The 4 years of previous posts are the 10
    // years since Dpos less the 6 since Doff.
    const QDate today = QDate::currentDate();
    school->insert(u("BoujBar"), {{"Dip4", 6}, {"Dip8", 2}, {"AnsPA", 1}, {"AnsPP", 0.5},
                                  {"PrimStab", 2}, {"MarSans", 3}, {"Pdroit", 7}});
    // Diplomas 6 + 2, office 6 y x 1, previous posts 4 y x 0.5, post 5 y: 2 x (5 - 2), married
    // without children 3, merit (14 + 16) / 2 + 3 x 12 = 51, rights 7: 83, less 4.
    school->database().execSql(
        u("update personns set Position1=:p, Tposentre=1, Doff=:doff, Dpos=:dpos, "
          "Dposentr=:dpe, Dip4=1, Dip8=1, SF=:sf, NF=0, Note_adm=14, EvalNote=16, Note_ins=12, "
          "Date_ins=:di, Droit=1, Punis2=4 where Mat=:m"),
        {{"p", u("مرسم")}, {"doff", today.addYears(-6)}, {"dpos", today.addYears(-10)},
         {"dpe", today.addYears(-5)}, {"sf", u("متزوج/ة")}, {"di", QDate(2024, 3, 12)},
         {"m", teacher}});
    school->insert(u("Choix"), {{"Mat", teacher}, {"Nature", 1}, {"Num1", 1},
                                {"Code1", u("09001")}, {"Nom1", u("متوسطة الأمير")},
                                {"Comm1", u("البليدة")}, {"Num2", 2}, {"Code2", u("09002")},
                                {"Nom2", u("متوسطة الفتح")}, {"Comm2", u("بوفاريك")}});
    // A wish of another member, stored only to prove that the form selects by member; its school
    // name must not appear.
    school->insert(u("Choix"), {{"Mat", clerk}, {"Nature", 2}, {"Num1", 1},
                                {"Nom1", u("ثانوية الشهداء")}});
    d.BoujBar.refresh();
    // Choix may not have been opened yet, so only an already active dataset is reloaded.
    if (d.Choix.isActive())
        d.Choix.refresh();

    // Prints the form for one member under a given filter and returns its texts. The member must
    // satisfy the filter or locate fails. It uses EXPECT throughout because googletest's fatal
    // assertions cannot be used in a function that returns a value.
    const auto form = [&d](const QString &filter, int mat) {
        d.Personnels.setFilter(filter);
        EXPECT_TRUE(d.Personnels.locate(u("Mat"), mat));
        report::PreviewRecorder recorder;
        ui::ScriptedInteraction script;
        script.answerPreview();
        staff::printParticipationForm();
        for (const report::Page &p : recorder.previews().value(0))
            for (const report::Misfit &m : report::misfits(p))
                ADD_FAILURE() << m.describe(p).toStdString();
        EXPECT_EQ(d.Personnels.filter(), filter);
        EXPECT_EQ(d.Personnels.field(u("Mat")).asInteger(), mat);
        return script.requests().value(0).pages;
    };

    // The member's data and wishes, then the scale on a second sheet.
    const QList<QStringList> pages = form(u("Nature=1"), teacher);
    ASSERT_EQ(pages.size(), 2);
    // The sheets are joined so that a caption is found whichever one carries it; the title count
    // of 1 therefore also shows that the second sheet does not repeat it.
    const QStringList page = pages[0] + pages[1];
    EXPECT_TRUE(pages[1].contains(u("6 - المقيـــــــاس")));
    EXPECT_EQ(page.count(u("إستمارة المعلومات الخاصة بالحركة التنقلية")), 1);
    EXPECT_EQ(after(page, u("الإسم :"), 1), QStringList{u("أحمد")});
    EXPECT_EQ(after(page, u("اللقب :"), 1), QStringList{u("بن علي")});
    EXPECT_EQ(after(page, u("الإطار :"), 1), QStringList{u("أستاذ التعليم المتوسط")});
    EXPECT_EQ(after(page, u("بناريخ :"), 1), QStringList{u("12/03/2024")});
    // Both wishes of the row side by side; another member's do not print.
    EXPECT_EQ(after(page, u("09001"), 6),
              (QStringList{u("متوسطة الأمير"), u("البليدة"), u("2"), u("09002"),
                           u("متوسطة الفتح"), u("بوفاريك")}));
    EXPECT_FALSE(page.contains(u("ثانوية الشهداء")));
    // The penalty row prints its 4 points as a positive number, and the total takes them off: 83 -
    // 4 = 79.
    const struct
    {
        const char *row;
        const char *points;
    } scale[] = {{"المؤهــــــل", "8"},     {"الإستحقــــاق", "51"},   {"المكوث بالمنصب", "6"},
                 {"علاوات أخرى", "7"},      {"العقوبات", "4"},          {"مجموع نقاط المقياس", "79"}};
    for (const auto &s : scale)
        EXPECT_EQ(after(page, u(s.row), 1), QStringList{u(s.points)}) << s.row;

    // The inspection mark is left out only for the whole administrative staff file.
    const struct
    {
        const char *filter;
        bool teacherShown;
        bool shown;
    } cases[] = {{"Nature=2", false, false}, {"Nature=2 and Mat<100", false, true},
                 {"", false, true}, {"Nature=1", true, true}};
    // The first three cases print the same clerk, so what hides the mark is the filter being
    // exactly Nature=2, not the member's own kind. Narrowing it with Mat<100 still lists the
    // clerk, yet brings the mark back.
    for (const auto &c : cases) {
        const QList<QStringList> p = form(u(c.filter), c.teacherShown ? teacher : clerk);
        ASSERT_EQ(p.size(), 2) << c.filter;
        EXPECT_EQ(p[0].contains(u("النقطة التربوية :")), c.shown) << c.filter;
        // The inspection date comes and goes with its mark, while the administrative mark below
        // prints in all four cases.
        EXPECT_EQ(p[0].contains(u("بناريخ :")), c.shown) << c.filter;
        EXPECT_TRUE(p[0].contains(u("النقطة الإدارية :"))) << c.filter;
    }
}
