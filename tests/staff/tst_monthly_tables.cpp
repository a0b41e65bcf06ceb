// The monthly staff absence and lateness tables: the month list and periods, the days counted,
// the workstation's work table, the windows and their prints.
#include "staff/AbsEtat1.h"
#include "staff/MonthlyTables.h"
#include "tests/staff/StaffTest.h"

#include <QComboBox>
#include <QProgressBar>

namespace {

// The Arabic text is compared exactly, so the padding spaces inside a label such as "جوان
// 2025" belong to the expected value and must not be tidied.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(MonthlyTableRule, MonthListAndPeriods)
{
    // The first year fills items 1 to 6 with July to December and the second fills 8 to 13 with
    // January to June; 0 and 7 are blank. An item up to 6 is therefore month item + 6, and one
    // from 8 on is month item - 7: item 3 is September, item 9 February.
    const QStringList items = staff::monthlyTableItems(2024, 2025);
    ASSERT_EQ(items.size(), 14);
    EXPECT_TRUE(items[0].isEmpty());
    EXPECT_TRUE(items[7].isEmpty());
    EXPECT_EQ(items[1], u("جويليا     2024"));
    EXPECT_EQ(items[6], u("ديسمبر    2024"));
    EXPECT_EQ(items[9], u("فيفري     2025"));
    EXPECT_EQ(items[13], u("جوان       2025"));

    const QDate start(2024, 9, 8);
    // Item 0 runs from the start date to 30 June of the second year. A month item ignores the
    // start date: September begins on the 1st although the start is the 8th.
    const struct
    {
        int item;
        QDate first;
        QDate last;
    } absences[] = {{0, {2024, 9, 8}, {2025, 6, 30}},  {1, {2024, 7, 1}, {2024, 7, 31}},
                    {3, {2024, 9, 1}, {2024, 9, 30}},  {8, {2025, 1, 1}, {2025, 1, 31}},
                    {9, {2025, 2, 1}, {2025, 2, 28}},  {13, {2025, 6, 1}, {2025, 6, 30}}};
    for (const auto &c : absences) {
        const auto period = staff::absenceTablePeriod(c.item, 2024, 2025, start);
        // The period is dereferenced just below, so a missing one has to stop the test here.
        ASSERT_TRUE(period) << c.item;
        EXPECT_EQ(period->first, c.first) << c.item;
        EXPECT_EQ(period->last, c.last) << c.item;
    }
    EXPECT_FALSE(staff::absenceTablePeriod(7, 2024, 2025, start));
    // Item 0 has no period for lateness, while for absences it gives the whole year. The
    // separator, item 7, has none in either table.
    EXPECT_FALSE(staff::latenessTablePeriod(0, 2024, 2025));
    EXPECT_FALSE(staff::latenessTablePeriod(7, 2024, 2025));
    // A leap year's February runs to the 29th.
    EXPECT_EQ(staff::latenessTablePeriod(9, 2023, 2024)->last, QDate(2024, 2, 29));
}

TEST(MonthlyTableRule, DaysInsideThePeriod)
{
    const staff::DayRange january{{2025, 1, 1}, {2025, 1, 31}};
    const staff::DayRange february{{2025, 2, 1}, {2025, 2, 28}};
    const QDate today(2025, 3, 10);
    // Both end days count, and an absence crossing a month end is split: 28 January to 3 February
    // gives 4 + 3 = 7. Without an end date, counting stops at today or the period's last day,
    // whichever is earlier: from the 20th that is 6 days up to the 25th and 12 up to the 31st. No
    // overlap, a null start or reversed dates give 0.
    const struct
    {
        const char *name;
        QDate debut;
        QDate fin;
        staff::DayRange period;
        QDate today;
        int days;
    } cases[] = {
        {"28 January to 3 February, January", {2025, 1, 28}, {2025, 2, 3}, january, today, 4},
        {"... February", {2025, 1, 28}, {2025, 2, 3}, february, today, 3},
        {"one day", {2025, 1, 9}, {2025, 1, 9}, january, today, 1},
        {"Fridays count too", {2025, 1, 3}, {2025, 1, 4}, january, today, 2},
        {"running from the 20th, today the 25th", {2025, 1, 20}, QDate(), january,
         {2025, 1, 25}, 6},
        {"running, today past the month", {2025, 1, 20}, QDate(), january, today, 12},
        {"ended before the month", {2024, 12, 1}, {2024, 12, 31}, january, today, 0},
        {"starts after the month", {2025, 2, 1}, {2025, 2, 2}, january, today, 0},
        {"no start", QDate(), {2025, 1, 9}, january, today, 0},
        {"end before start", {2025, 1, 9}, {2025, 1, 8}, january, today, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(staff::daysInPeriod(c.debut, c.fin, c.period, c.today), c.days) << c.name;
}

// Gives the window tests one small year: three absences and two latenesses for a teacher, one of
// each for a clerk marked Nature 2. The expected counts below depend on these rows, so adding or
// moving one changes several tests.
class MonthlyTablesTest : public StaffTest
{
protected:
    void SetUp() override
    {
        // The base class goes first because the school, teacher and clerk used below come from it.
        StaffTest::SetUp();
        db::Database &db = school->database();
        db.execSql(u("update Prefers set DateEntree='2024-09-08'"));
        db.execSql(u("update Societe set Wilaya=:w, Direct=:d, Direduc=:e, Code_Ets='0311'"),
                   {{"w", u("وهران")}, {"d", u("بلقاسم محمد")}, {"e", u("ناظر ع")}});
        // Crosses a month end and has a decision but no Type, so it shows up in two months and in
        // the tables by kind as well as by decision.
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 28)},
                                          {"Fin", QDate(2025, 2, 3)},
                                          {"Dicision", u("بدون راتب")}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2025, 1, 6)}, {"Fin", QDate(2025, 1, 7)},
                                          {"Type", u("مرضية")}, {"Dicision", u("بكامل الراتب")}});
        school->addStaffAbsence(teacher, {{"Debut", QDate(2024, 10, 2)},
                                          {"Fin", QDate(2024, 10, 2)}});
        school->addStaffAbsence(clerk, {{"Debut", QDate(2025, 1, 15)}, {"Fin", QDate(2025, 1, 15)},
                                        {"Nature", 2}});
        // 31 October and 1 November lie on either side of a month limit, so a period one day too
        // long or too short shows up in the lateness tests.
        school->addLateness(teacher, {{"DRetard", QDate(2024, 10, 31)}, {"Dure", u("15")}});
        school->addLateness(teacher, {{"DRetard", QDate(2024, 11, 1)}, {"Dure", u("5")}});
        school->addLateness(clerk, {{"DRetard", QDate(2024, 10, 10)}, {"Nature", 2}});
        // Fixes the day after all the rows above, so results do not depend on when the tests run.
        shell::setToday(QDate(2025, 3, 10));
        loginAsOffice();
    }

    void TearDown() override
    {
        // Without this the fixed day would still be set when the next test starts.
        shell::setToday(QDate());
        StaffTest::TearDown();
    }

    static void choose(QComboBox *list, int item)
    {
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand. This also makes choosing the item already shown count as a choice.
        list->setCurrentIndex(item);
        emit list->activated(item);
    }

    // Moves the dataset's own cursor and leaves it past the last row; a caller that needs a
    // current row must position it again.
    static QStringList column(db::Dataset &rows, const char *field)
    {
        QStringList values;
        for (rows.first(); !rows.eof(); rows.next())
            values << rows.field(u(field)).asString();
        return values;
    }
};

TEST_F(MonthlyTablesTest, AbsencesOfTheChosenMonth)
{
    for (const char *command : {"N143Click", "N1420Click", "N140Click", "N1390Click"})
        EXPECT_TRUE(shell::isWired(u(command))) << command;
    TAbsEtat1 window(1);
    // The work table is the workstation's own, not the data folder's.
    EXPECT_TRUE(db::Database::work().tableExists(u("AbsMois2")));
    choose(window.ComboBox1, 8);
    // 28 to 31 January is 4 days and 6 to 7 January is 2. The clerk's absence on the 15th is left
    // out because the window was opened for Nature 1.
    EXPECT_EQ(column(window.rows(), "Dure"), QStringList({u("4"), u("2")}));
    EXPECT_EQ(column(window.rows(), "NOM"), QStringList({u("بن علي"), u("بن علي")}));
    // The rows just shown were written to the work database; the school's own data must stay free
    // of them.
    EXPECT_EQ(school->count(u("AbsMois2")), 0);
    EXPECT_EQ(window.ProgressBar1->value(), 0);
    choose(window.ComboBox1, 9);
    EXPECT_EQ(column(window.rows(), "Dure"), QStringList({u("3")}));
    // Only the day count is cut to the month. The dates shown remain those of the absence itself.
    EXPECT_EQ(column(window.rows(), "Fin"), QStringList({u("03/02/2025")}));
    // The empty item between December and January adds nothing; the first the whole year.
    choose(window.ComboBox1, 7);
    EXPECT_EQ(window.rows().recordCount(), 0);
    choose(window.ComboBox1, 0);
    // Over the whole year the absence split between January and February is one row of 4 + 3 = 7
    // days, followed by the 2 days of January and the single day of October.
    EXPECT_EQ(column(window.rows(), "Dure"), QStringList({u("7"), u("2"), u("1")}));
    // The administrative staff's window sees the clerk's absence only.
    TAbsEtat1 staffWindow(2);
    choose(staffWindow.ComboBox1, 8);
    EXPECT_EQ(column(staffWindow.rows(), "NOM"), QStringList({u("قاسمي")}));
}

TEST_F(MonthlyTablesTest, PrintingAsksForTheMonthFirst)
{
    TAbsEtat1 window(1);
    ui::ScriptedInteraction script;
    script.answerMessage();
    window.print(TAbsEtat1::Print::All);
    // A single request means the message was shown and no preview followed.
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, staff::chooseMonthMessage());

    TRdtEtat1 lateness(u("Nature=1"));
    script.answerMessage();
    lateness.print();
    // Requests accumulate in the script, so 2 means one more message and again no preview.
    EXPECT_EQ(script.requests().size(), 2);
}

TEST_F(MonthlyTablesTest, PrintedTablesByKindAndDecision)
{
    TAbsEtat1 window(1);
    choose(window.ComboBox1, 8);
    ui::ScriptedInteraction script;
    // One answer is queued for each of the five prints below, and the requests are then indexed 0
    // to 4 in the same order.
    script.answerPreview().answerPreview().answerPreview().answerPreview().answerPreview();
    window.print(TAbsEtat1::Print::All);
    window.print(TAbsEtat1::Print::All);
    window.print(TAbsEtat1::Print::WithoutPay);
    window.print(TAbsEtat1::Print::SickAndMaternity);
    window.print(TAbsEtat1::Print::Other);
    ASSERT_EQ(script.requests().size(), 5);
    const auto page = [&](int k) { return script.requests()[k].pages.value(0).join(u("\n")); };
    // January twice: the same table.
    EXPECT_EQ(script.requests()[0].pages, script.requests()[1].pages);
    for (const char *text : {"جـــدول الغيــابــــات", "جانفي", "2025", "بن علي أحمد", "28/01/2025",
                             "03/02/2025", "مرضية", "الإطـــار : أساتذة التعليم الأساسي",
                             "0311", "مدير المؤسسة", "بلقاسم محمد"}) {
        EXPECT_TRUE(page(0).contains(u(text))) << text;
    }
    // The dates' columns under their heading "إلى", as the table has always been headed.
    const QStringList first = script.requests()[0].pages.value(0);
    // QStringList::count compares whole entries, so the word inside a longer text on the page is
    // not counted.
    EXPECT_EQ(first.count(u("إلى")), 2);
    EXPECT_EQ(first.count(u("من")), 1);
    // The deputy head signs none of the directorate's tables.
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(page(k).contains(u("ناظر ع"))) << k;
    // Without pay: the unpaid absence only, no kind title.
    EXPECT_TRUE(page(2).contains(u("28/01/2025")));
    // The absence of 6 January is on full pay, so the table by decision must drop it.
    EXPECT_FALSE(page(2).contains(u("06/01/2025")));
    EXPECT_FALSE(page(2).contains(u("عطل الأمومة و المرضية")));
    // Sick and maternity leave after a table by decision still carries its title.
    EXPECT_TRUE(page(3).contains(u("عطل الأمومة و المرضية")));
    EXPECT_TRUE(page(3).contains(u("06/01/2025")));
    EXPECT_FALSE(page(3).contains(u("28/01/2025")));
    EXPECT_TRUE(page(4).contains(u("غيابات أخرى")));
    // Kind and decision are independent: this absence has no Type and so falls under the other
    // absences, though it was also in the table without pay.
    EXPECT_TRUE(page(4).contains(u("28/01/2025")));
    EXPECT_TRUE(page(4).contains(u("مدير التربية")));
    // The grid's own view is back to every row of the month.
    EXPECT_EQ(window.rows().recordCount(), 2);
}

TEST_F(MonthlyTablesTest, OtherAbsencesSignAtTheFootOfTheLastPageOnly)
{
    // Forty one-day absences from 1 November to 10 December, without a Type, are enough to push
    // the table past one page.
    for (int i = 0; i < 40; ++i) {
        const QDate day = QDate(2024, 11, 1).addDays(i);
        school->addStaffAbsence(teacher, {{"Debut", day}, {"Fin", day}});
    }
    TAbsEtat1 window(1);
    choose(window.ComboBox1, 0);
    ui::ScriptedInteraction script;
    script.answerPreview();
    window.print(TAbsEtat1::Print::Other);
    ASSERT_EQ(script.requests().size(), 1);
    const QList<QStringList> pages = script.requests()[0].pages;
    // With a single page, the first would also be the last and the check on the names would prove
    // nothing.
    ASSERT_GE(pages.size(), 2);
    for (int n = 0; n < pages.size(); ++n) {
        const QString text = pages[n].join(u("\n"));
        const bool last = n == pages.size() - 1;
        // The block is at the foot of every page; the names and the place on the last one.
        EXPECT_TRUE(text.contains(u("مدير المؤسسة"))) << n;
        EXPECT_TRUE(text.contains(u("مدير التربية"))) << n;
        // Compares with last rather than expecting true, so the director's name must be present on
        // the final page and absent from each earlier one.
        EXPECT_EQ(text.contains(u("بلقاسم محمد")), last) << n;
        EXPECT_FALSE(text.contains(u("ناظر ع"))) << n;
    }
}

TEST_F(MonthlyTablesTest, LatenessOfTheChosenMonth)
{
    ui::ScriptedInteraction script;
    // The lambda runs while the command's modal window is open, so everything inside it happens
    // during the run call below. That is why the preview answer is queued before the command
    // starts.
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &window = dynamic_cast<TRdtEtat1 &>(d);
        TData1 &data = *Data1;
        choose(window.ComboBox1, 4);
        // Choosing a month adds its limits to the filter the window was opened with; both limits
        // are inclusive, so the lateness of 31 October is kept.
        EXPECT_EQ(data.Rdt.filter(),
                  u("Nature=1 and DRetard>='01/10/2024' and DRetard<='31/10/2024'"));
        EXPECT_EQ(column(data.Rdt, "Dure"), QStringList({u("15")}));
        choose(window.ComboBox1, 0);
        // Item 0 has no lateness period, so only the window's own filter remains and both of the
        // teacher's rows return.
        EXPECT_EQ(data.Rdt.filter(), u("Nature=1"));
        EXPECT_EQ(data.Rdt.recordCount(), 2);
        choose(window.ComboBox1, 5);
        window.print();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("N140Click"));
    // Request 0 is the window itself and request 1 the preview printed from inside it.
    ASSERT_EQ(script.requests().size(), 2);
    const QString page = script.requests()[1].pages.value(0).join(u("\n"));
    for (const char *text : {"التــأخــرات", "نوفمبر", "01/11/2024", "5 دق",
                             "الإطـــار : أساتذة التعليم الأساسي", "مدير التربية"}) {
        EXPECT_TRUE(page.contains(u(text))) << text;
    }
    EXPECT_FALSE(page.contains(u("31/10/2024")));
    EXPECT_FALSE(page.contains(u("ناظر ع")));
    // Closed: the view is the staff member's detail again, unfiltered.
    EXPECT_TRUE(Data1->Rdt.filter().isEmpty());
    EXPECT_EQ(Data1->Rdt.masterSource(), &Data1->S_Personnels);
}

TEST_F(MonthlyTablesTest, LatenessInALeapFebruary)
{
    // With 2023 as the first year, item 9 is February 2024. Societe is refreshed next so that the
    // window reads the new year.
    school->setYear(2023);
    Data1->Societe.refresh();
    school->addLateness(teacher, {{"DRetard", QDate(2024, 2, 29)}, {"Dure", u("7")}});
    TRdtEtat1 window(u("Nature=1"));
    Data1->Rdt.close();
    // Detached from its master, the view is no longer limited to the current staff member. The
    // link is put back at the end of the test.
    Data1->Rdt.setMasterSource(nullptr, QString());
    Data1->Rdt.open();
    choose(window.ComboBox1, 9);
    EXPECT_EQ(window.ComboBox1->currentText(), u("فيفري     2024"));
    EXPECT_EQ(column(Data1->Rdt, "Dure"), QStringList({u("7")}));
    Data1->Rdt.setMasterSource(&Data1->S_Personnels, u("Mat;Nature"));
}

TEST_F(MonthlyTablesTest, AdministrativeTablesNameEveryoneWhateverFilterTheStaffListHas)
{
    // As the official-hours, subject-heads and staff-list windows leave it: teachers only.
    Data1->Pers.setFilter(u("Nature=1"));
    Data1->Pers.setFiltered(true);

    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &window = dynamic_cast<TAbsEtat1 &>(d);
        choose(window.ComboBox1, 8);
        EXPECT_EQ(column(window.rows(), "NOM"), QStringList({u("قاسمي")}));
        EXPECT_EQ(column(window.rows(), "PRENOM"), QStringList({u("سعاد")}));
        window.print(TAbsEtat1::Print::All);
    });
    script.answerPreview();
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &d) {
        auto &window = dynamic_cast<TRdtEtat1 &>(d);
        choose(window.ComboBox1, 4);
        EXPECT_EQ(column(Data1->Rdt, "Nom"), QStringList({u("قاسمي")}));
        window.print();
    });
    script.answerPreview();
    shell::mainCommands()->run(u("N1420Click"));
    shell::mainCommands()->run(u("N1390Click"));
    ASSERT_EQ(script.requests().size(), 4);
    // The requests alternate window, preview, window, preview, so the printed pages are at 1 and
    // 3.
    for (int print : {1, 3}) {
        const QString page = script.requests()[print].pages.value(0).join(u("\n"));
        EXPECT_TRUE(page.contains(u("قاسمي"))) << print;
        EXPECT_TRUE(page.contains(u("سعاد"))) << print;
    }
    // The staff list keeps the filter it was given, and the lateness view its own lookups.
    EXPECT_EQ(Data1->Pers.filter(), u("Nature=1"));
    EXPECT_EQ(Data1->Rdt.field(u("Nom")).lookupDataset, &Data1->Pers);
}
