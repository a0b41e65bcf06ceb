#include "PupilsTest.h"

#include "platform/ui/DbGrid.h"
#include "pupils/Avis1.h"
#include "pupils/AvisDlg1.h"
#include "pupils/Notices.h"
#include "shell/Main1_commands.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace pupils::notices;

// Monday 4 November 2024.
const QDate today(2024, 11, 4);

QStringList texts(const QList<Kind> &kinds)
{
    QStringList out;
    for (Kind k : kinds)
        out << kindText(k);
    return out;
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(NoticeRules, TheKindsDueFollowTheDaysOfAbsence)
{
    const QStringList none;
    const QStringList first = {u("إشعار أول")};
    const QStringList second = first + QStringList{u("إشعار ثاني")};
    const QStringList formal = second + QStringList{u("إعذار")};
    const QStringList all = formal + QStringList{u("إشعار بالطرد النهائي")};
    const std::pair<int, QStringList> cases[] = {
        {-2, none},    {0, none},      {3, none},      {4, first},  {10, first},
        {11, second},  {17, second},   {18, formal},   {24, formal},
        // from 25 to 31 days the formal notice stays due instead of nothing
        {25, formal},  {31, formal},   {32, all},      {200, all}};
    for (const auto &[days, kinds] : cases)
        EXPECT_EQ(texts(dueKinds(days)), kinds) << days;
}

TEST(NoticeRules, ADateLeavesFridaysAndHolidays)
{
    // Winter holiday Sunday 22 December 2024 to Friday 3 January 2025, then a second period
    // straight after it.
    const QList<Holiday> holidays = {{QDate(2024, 12, 22), QDate(2025, 1, 3)},
                                     {QDate(2025, 1, 4), QDate(2025, 1, 5)}};
    struct Case
    {
        Kind kind;
        QDate start;
        QDate expected;
        const char *what;
    };
    const Case cases[] = {
        {Kind::First, QDate(2024, 11, 4), QDate(2024, 11, 7), "start plus 3"},
        {Kind::First, QDate(2024, 11, 5), QDate(2024, 11, 9), "a Friday becomes the Saturday"},
        {Kind::Second, QDate(2024, 11, 4), QDate(2024, 11, 14), "plus 10"},
        {Kind::Formal, QDate(2024, 11, 4), QDate(2024, 11, 21), "plus 17"},
        {Kind::Exclusion, QDate(2024, 11, 4), QDate(2024, 12, 5), "plus 31"},
        {Kind::First, QDate(2024, 12, 29), QDate(2025, 1, 6), "past both holidays"},
        {Kind::Second, QDate(2024, 12, 13), QDate(2025, 1, 6), "into a holiday, out of both"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(noticeDate(c.kind, c.start, holidays), c.expected) << c.what;
    // The day after a holiday is kept even when it is a Friday.
    const QList<Holiday> toThursday = {{QDate(2024, 11, 10), QDate(2024, 11, 14)}};
    EXPECT_EQ(noticeDate(Kind::Second, QDate(2024, 11, 2), toThursday), QDate(2024, 11, 15));
    EXPECT_EQ(holidayDays(QDate(2024, 12, 20), QDate(2025, 1, 4), holidays), 14);
    EXPECT_EQ(holidayDays(QDate(2024, 11, 1), QDate(2024, 11, 12), holidays), 0);
}

class NoticesTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        shell::setToday(today);
        school->addLevel(1, 1);
        school->addClass(1, 1);
        ali = school->addPupil({{"Nom", u("بن علي")}, {"Prenom", u("محمد")},
                                {"Resp", u("بن علي أحمد")}, {"Adresse", u("حي 20 أوت")}});
        sara = school->addPupil({{"Nom", u("سعدي")}, {"Prenom", u("سارة")}, {"Sex", u("أنثى")}});
        school->database().execSql(u("delete from Conges"));
    }
    void TearDown() override
    {
        shell::setToday(QDate());
        PupilsTest::TearDown();
    }

    int absence(const QString &mat, const QDate &start, const QDate &end = {},
                const char *abs = "غير مبرر")
    {
        testsupport::Row row{{"DateAbs", start}, {"ABS", u(abs)}};
        row.insert(u("DateFin"), end.isValid() ? QVariant(end) : QVariant());
        return school->addAbsence(mat, row);
    }
    void holiday(const QDate &from, const QDate &to)
    {
        school->insert(u("Conges"), {{"Du", from}, {"Au", to}, {"Label", u("عطلة")}});
    }
    int generate()
    {
        return pupils::notices::generate(school->database(), today, school->yearLabel());
    }
    // The notices of an absence: kind and date, in number order.
    QStringList notices(int numAbs)
    {
        db::Query q(&school->database(),
                    u("select Avis, DateAvis, Num from Avis where Numabs=:n order by Num"));
        q.setParam(u("n"), numAbs);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + u(" ") + q.field(1).asDate().toString(Qt::ISODate);
        return out;
    }

    QString ali;
    QString sara;
};

TEST_F(NoticesTest, DueNoticesAreRecordedOnceWithTheirDates)
{
    // Four days, closed: a first notice at start + 3.
    const int four = absence(ali, QDate(2024, 10, 6), QDate(2024, 10, 9));
    // Three days: nothing.
    const int three = absence(ali, QDate(2024, 10, 13), QDate(2024, 10, 15));
    // Twenty days: the first three kinds at once, each date a Friday moved to the Saturday.
    const int twenty = absence(sara, QDate(2024, 9, 17), QDate(2024, 10, 6));
    // Justified: nothing, however long.
    const int justified = absence(sara, QDate(2024, 10, 6), QDate(2024, 10, 30), "مبرر");
    EXPECT_EQ(generate(), 4);
    EXPECT_EQ(notices(four), QStringList{u("إشعار أول 2024-10-09")});
    EXPECT_TRUE(notices(three).isEmpty());
    EXPECT_EQ(notices(twenty), (QStringList{u("إشعار أول 2024-09-21"),
                                            u("إشعار ثاني 2024-09-28"),
                                            u("إعذار 2024-10-05")}));
    EXPECT_TRUE(notices(justified).isEmpty());
    EXPECT_EQ(school->value(u("Avis"), u("Annee"), {{"Numabs", four}}).toString(),
              school->yearLabel());
    // A second run the same day records nothing.
    EXPECT_EQ(generate(), 0);
    EXPECT_EQ(school->count(u("Avis")), 4);
}

TEST_F(NoticesTest, HolidaysShortenAClosedAbsenceButNotAnOpenOne)
{
    holiday(QDate(2024, 10, 13), QDate(2024, 10, 17));
    // Twelve calendar days around a whole five-day holiday count seven: a first notice only,
    // moved out of the holiday.
    const int closed = absence(ali, QDate(2024, 10, 10), QDate(2024, 10, 21));
    // Still open since 23 October: 13 days to today, whatever the holidays.
    holiday(QDate(2024, 10, 27), QDate(2024, 11, 2));
    const int open = absence(sara, QDate(2024, 10, 23));
    generate();
    EXPECT_EQ(notices(closed), QStringList{u("إشعار أول 2024-10-18")});
    EXPECT_EQ(notices(open), (QStringList{u("إشعار أول 2024-10-26"),
                                          u("إشعار ثاني 2024-11-03")}));
}

TEST_F(NoticesTest, EveryBandEdgeGivesItsNotices)
{
    // Closed absences of n days starting on Sunday 1 September 2024.
    const QDate start(2024, 9, 1);
    const std::pair<int, int> cases[] = {{3, 0},  {4, 1},  {10, 1}, {11, 2}, {17, 2}, {18, 3},
                                         {24, 3}, {25, 3}, {31, 3}, {32, 4}};
    QList<std::pair<int, int>> made;
    for (const auto &[days, expected] : cases) {
        const QString mat = school->addPupil();
        made.append({absence(mat, start, start.addDays(days - 1)), expected});
    }
    generate();
    for (int i = 0; i < made.size(); ++i)
        EXPECT_EQ(notices(made[i].first).size(), made[i].second) << cases[i].first << " days";
    // At 32 days the exclusion comes with the earlier ones it lacked.
    EXPECT_EQ(notices(made.last().first).last(), u("إشعار بالطرد النهائي 2024-10-02"));
}

TEST_F(NoticesTest, ANewNumberFollowsTheHighestAfterADeletion)
{
    const int first = absence(ali, QDate(2024, 10, 6), QDate(2024, 10, 9));
    const int second = absence(sara, QDate(2024, 10, 6), QDate(2024, 10, 9));
    generate();
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", first}}).toInt(), 1);
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", second}}).toInt(), 2);
    // The first one is withdrawn: two notices would take number 2 if the rows were counted.
    school->database().execSql(u("delete from Avis where Numabs=:n"), {{"n", first}});
    const int third = absence(ali, QDate(2024, 10, 13), QDate(2024, 10, 28));
    generate();
    EXPECT_EQ(school->count(u("Avis"), {{"Num", 2}}), 1);
    // The withdrawn notice of the first absence is due again and comes back first.
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", first}}).toInt(), 3);
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", third}, {"Avis", u("إشعار أول")}})
                  .toInt(),
              4);
    EXPECT_EQ(school->value(u("Avis"), u("Num"), {{"Numabs", third}, {"Avis", u("إشعار ثاني")}})
                  .toInt(),
              5);
    EXPECT_EQ(pupils::notices::nextNumber(school->database()), 6);
}

// The notices window: at start-up and from its menu command.
class NoticesWindowTest : public NoticesTest
{
protected:
    void SetUp() override
    {
        NoticesTest::SetUp();
        // Due today: a first notice of Ali's absence that started on Friday 1 November
        // (Monday 4), and Sara's second notice (25 October + 10); an older one of Ali's.
        aliAbs = absence(ali, QDate(2024, 11, 1));
        saraAbs = absence(sara, QDate(2024, 10, 25));
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    QString aliAbsText() const { return QString::number(aliAbs); }
    int aliAbs = 0;
    int saraAbs = 0;
};

TEST_F(NoticesWindowTest, TheWindowListsTodaysNoticesAndPrintsALetter)
{
    EXPECT_TRUE(shell::isWired(u("Scol12Click")));
    EXPECT_TRUE(shell::isWired(u("FormShow")));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TAvis1 &>(dialog);
        EXPECT_EQ(w.generated(), 3);
        ASSERT_EQ(w.Query1.recordCount(), 2);
        // In number order: Ali's first notice, then Sara's second.
        EXPECT_EQ(w.DBGrid1->cellText(0, 0), ali);
        EXPECT_EQ(w.DBGrid1->cellText(0, 3), u("1.م.1"));
        EXPECT_EQ(w.DBGrid1->cellText(0, 6), u("إشعار أول"));
        EXPECT_EQ(w.DBGrid1->cellText(1, 1), u("سعدي"));
        EXPECT_EQ(w.DBGrid1->cellText(1, 6), u("إشعار ثاني"));
        w.Query1.first();
        w.BitBtn1->click();
        // Cancelled: no number, nothing printed.
        w.BitBtn1->click();
    });
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        dynamic_cast<TAvisDlg1 &>(d).Edit1->setText(u("125/2024"));
    });
    script.answerPreview();
    script.answerModal(ui::ModalResult::Cancel);
    shell::mainCommands()->run(u("Scol12Click"));

    EXPECT_EQ(school->value(u("Avis"), u("NumAvis"), {{"Numabs", aliAbs}}).toString(),
              u("125/2024"));
    ASSERT_EQ(script.requests().size(), 4);
    const ui::Request &preview = script.requests()[2];
    EXPECT_EQ(preview.kind, ui::Request::Kind::Preview);
    EXPECT_EQ(preview.text, u("إشعار بالغيابات"));
    ASSERT_EQ(preview.pages.size(), 1);
    const QString page = preview.pages[0].join(u("|"));
    for (const char *expected : {"الجمهورية الجزائرية الديمقراطية الشعبية", "الرقم :",
                                 "125/2024", "بن علي أحمد", "بن علي محمد", "1.م.1",
                                 "إشعار أول", "المستشار في التربية"})
        EXPECT_TRUE(page.contains(u(expected))) << expected << "\n" << page.toStdString();
    // The letter was dated on the notice; the print date is today again, the pupils filter
    // back.
    EXPECT_TRUE(page.contains(u("04/11/2024"))) << page.toStdString();
    EXPECT_EQ(Data1->eleves.filter(), Data1->FiltreEleves);
    EXPECT_TRUE(Data1->Avis.filter().isEmpty());

    // Opened again: the numbered notice is no longer listed; nothing new is recorded.
    ui::ScriptedInteraction again;
    again.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TAvis1 &>(dialog);
        EXPECT_EQ(w.generated(), 0);
        EXPECT_EQ(w.Query1.recordCount(), 1);
    });
    shell::mainCommands()->run(u("Scol12Click"));
}

// At start-up: once the main window is shown (and painted), the notices due today come up.
TEST_F(NoticesWindowTest, TheNoticesDueShowOnceTheMainWindowIsShown)
{
    ui::ScriptedInteraction script;
    int listed = -1;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TAvis1 &>(dialog);
        EXPECT_EQ(w.generated(), 3);
        listed = w.Query1.recordCount();
    });
    main->show();
    QElapsedTimer timer;
    timer.start();
    while (listed < 0 && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(listed, 2);
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Modal);
}

TEST_F(NoticesWindowTest, NothingDueTodayShowsNoWindow)
{
    Data1->Data.execSql(u("update Abs set ABS=:j"), {{"j", u("مبرر")}});
    ui::ScriptedInteraction script;
    shell::mainCommands()->run(u("FormShow"));
    EXPECT_TRUE(script.requests().isEmpty());
    // The notices of justified absences were not recorded.
    EXPECT_EQ(school->count(u("Avis")), 0);
}

TEST_F(NoticesWindowTest, AFinalExclusionLetterListsTheEarlierNoticesOfTheAbsence)
{
    // Sara's absence since 4 October: 32 days today, its exclusion dated today.
    Data1->Data.execSql(u("update Abs set DateAbs=:d where NumAbs=:n"),
                        {{"d", QDate(2024, 10, 4)}, {"n", saraAbs}});
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TAvis1 &>(dialog);
        ASSERT_TRUE(w.Query1.locate(u("Mat"), sara));
        EXPECT_EQ(w.Query1.field(u("Avis")).asString(), u("إشعار بالطرد النهائي"));
        w.BitBtn1->click();
    });
    script.answerModal(ui::ModalResult::Ok, [](QDialog &d) {
        dynamic_cast<TAvisDlg1 &>(d).Edit1->setText(u("9"));
    });
    script.answerPreview();
    shell::mainCommands()->run(u("Scol12Click"));
    ASSERT_EQ(script.requests().size(), 3);
    const QStringList page = script.requests()[2].pages.value(0);
    const QString all = page.join(u("|"));
    EXPECT_TRUE(all.contains(u("نسخة موجهة إلى مدير التربية")));
    // The first, second and formal notices are listed, the exclusion itself is not.
    for (const char *kind : {"إشعار أول", "إشعار ثاني", "إعذار"})
        EXPECT_EQ(page.count(u(kind)), 1) << kind << "\n" << all.toStdString();
    EXPECT_FALSE(page.contains(u("إشعار بالطرد النهائي")));
}

} // namespace
