/*
 * Checks the printed pages of the daily report against one prepared day. The fixture writes the
 * school's rows, starts the program and views the report day. Each test then takes one of two
 * routes: it runs a print command and reads the texts of the preview, or it fills a TEtat401 form
 * itself to reach elements by name and measure the layout. Tests that add rows afterwards must
 * view the day again, or refresh the table concerned, before printing.
 */
#include "daily_report/Etat401.h"
#include "platform/report/Fit.h"
#include "tests/daily_report/DaySchool.h"
#include "tests/daily_report/QuenilTest.h"

#include <QLineEdit>

namespace {

class PagesTest : public QuenilTest
{
protected:
    // The order matters: the base set-up provides the school that DaySchool fills, and the names,
    // hour labels and the report numbered 12 are written before the program starts and the day is
    // viewed.
    void SetUp() override
    {
        QuenilTest::SetUp();
        day = std::make_unique<DaySchool>(*school);
        school->database().execSql(
            QStringLiteral("UPDATE Societe SET Nom = :nom, Commune = :commune, Wilaya = :wilaya,"
                           " Direct = :direct, Conselle = :conselle, Direduc = :direduc"),
            {{"nom", u("متوسطة الإخوة بوزيد")}, {"commune", u("العلمة")},
             {"wilaya", u("سطيف")}, {"direct", u("بن عمر سليم")},
             {"conselle", u("حمدي نورة")}, {"direduc", u("سعيدي كمال")}});
        school->database().execSql(QStringLiteral("UPDATE Prefers SET H1 = '08:00', H8 = '16:00'"));
        school->insert(QStringLiteral("QUENIL"), {{"Dt", reportDay}, {"Num", 12},
                                                  {"Obs3", u("سير عادي")}});
        ASSERT_EQ(startQuenil(), QString());
        view(reportDay);
    }

    // The pages a print command shows in its preview.
    QList<QStringList> printed(const char *handler)
    {
        // The answer is queued first because the preview opens while the command runs. Without a
        // preview the result is an empty list, so callers fail on a missing text instead of
        // reading a first request that is not there.
        ui::ScriptedInteraction script;
        script.answerPreview();
        EXPECT_TRUE(daily_report::runCommand(QString::fromLatin1(handler)));
        return script.requests().isEmpty() ? QList<QStringList>()
                                           : script.requests().constFirst().pages;
    }

    static QStringList all(const QList<QStringList> &pages)
    {
        QStringList texts;
        for (const QStringList &page : pages)
            texts += page;
        return texts;
    }

    static void expectFit(report::Report &page)
    {
        // Each misfit is added as a non-fatal failure, so one run lists all of them across the
        // pages.
        for (const report::Page &laid : page.pages()) {
            for (const report::Misfit &misfit : report::misfits(laid))
                ADD_FAILURE() << misfit.describe(laid).toStdString();
        }
    }

    // Held by pointer because it is built on the school, which is ready only after the base
    // set-up.
    std::unique_ptr<DaySchool> day;
};

TEST_F(PagesTest, DailyPageHoldsTheDayAsViewed)
{
    const QStringList texts = all(printed("SpeedButton3Click"));
    for (const char *expected :
         {"الجمهورية الجزائرية الديمقراطية الشعبية", "وزارة التربية الوطنية", "سطيف",
          "متوسطة الإخوة بوزيد", "التقرير اليومي للمصلحة البيداغوجية", "12",
          "الإثنين 14 أكتوبر 2024", "1-1 الغيابات و التأخرات", "08:00", "16:00",
          "بلقاسم علي", "1.م.1", "نشاط", "2.م.2", "1.م.17", "2-1 الغيابات", "1 متوسط",
          "3- غيابات و تأخرات المساعدين التربويين", "فترة صباحية", "يوم كامل", "التلاميذ",
          "م.التربويين", "سير عادي", "حمدي نورة", "سعيدي كمال", "بن عمر سليم", "2024/10/14"}) {
        // The list is searched for whole texts, not parts of them: "12" must be the entire text of
        // an element and is not satisfied by a date containing it.
        EXPECT_TRUE(texts.contains(u(expected))) << expected;
    }
    // The hour captions are the options' labels, not numbers.
    EXPECT_FALSE(texts.contains(QStringLiteral("H1")));
}

TEST_F(PagesTest, DailyPageFigures)
{
    // Filling the form directly, without a preview, keeps the page at hand so that its elements
    // can be looked up by name.
    daily_report::TEtat401 form;
    form.fillDaily(main());
    report::Report &page = form.QuickRep1;
    // The totals agree with each other: 9 in TH1 and 6 in TH2 make the 15 of TH3. AName3 is
    // expected to exist and be blank, which differs from an element the page does not have.
    const struct
    {
        const char *element;
        const char *text;
    } cases[] = {{"a1", "1.م.1"}, {"a13", "2"}, {"an17", "1"}, {"a200", "5"}, {"b200", "1"},
                 {"c200", "0"},   {"TH1", "9"},  {"TH2", "6"},  {"TH3", "15"}, {"DTH2", "3"},
                 {"abs1", "3"},   {"prs1", "2"}, {"abs2", "2"}, {"tts2", "3"}, {"Niv2", "2 متوسط"},
                 {"m1", "08:00"}, {"AName1", "بوزيد رشيد"}, {"AName3", ""}};
    for (const auto &c : cases) {
        auto *label = page.element<report::Label>(QString::fromLatin1(c.element));
        ASSERT_NE(label, nullptr) << c.element;
        EXPECT_EQ(label->text(), u(c.text)) << c.element;
    }
    // A level of two classes leaves its other columns blank; there is no fourth level.
    EXPECT_EQ(page.element<report::Label>(QStringLiteral("b3"))->text(), QString());
    // A null element means the page was built without it, whereas b3 just above exists with an
    // empty text.
    EXPECT_EQ(page.element(QStringLiteral("d0")), nullptr);
    expectFit(page);
}

// An hour label too long for its cell prints on two lines, broken after the dash, in a type
// that can be read; a short one keeps its line.
TEST_F(PagesTest, LongHourLabelsPrintWholeAndReadable)
{
    school->database().execSql(
        QStringLiteral("UPDATE Prefers SET H2 = '09:00-10:00', H3 = '8-9'"));
    // The set-up has already started the program, so an open Prefers still holds the labels read
    // before the update.
    if (report().Prefers.isActive())
        report().Prefers.refresh();
    daily_report::TEtat401 form;
    form.fillDaily(main());
    report::Report &page = form.QuickRep1;
    // The long label must come out as two separate texts, "09:00-" and "10:00"; printed on one
    // line it would match neither.
    const QStringList texts = page.pageTexts().value(0);
    for (const char *expected : {"08:00", "09:00-", "10:00", "8-9"})
        EXPECT_TRUE(texts.contains(u(expected))) << expected;
    // The colon picks out the hour labels, whose type may not shrink below 6 points to fit the
    // cell. "8-9" has no colon and is not measured here.
    for (const report::PageItem &item : page.pages().value(0).items) {
        if (item.kind == report::PageItem::Kind::Text && item.text.contains(u':'))
            EXPECT_GE(item.font.pointSizeF(), 6) << qPrintable(item.text);
    }
    expectFit(page);
}

// The teachers' heading heads their lines: on the first page, and on a page they run onto;
// never over the pupils' part alone.
TEST_F(PagesTest, TeachersHeadingOnlyWhereItsLinesAre)
{
    // Kept outside the loop so that rows add up: the first pass adds 12 absences, the second only
    // the 28 missing to reach 40.
    int added = 0;
    for (const int extra : {12, 40}) {
        for (; added < extra; ++added) {
            const int mat = school->addStaff({{"Nature", 1}});
            school->addStaffAbsence(mat, {{"Debut", reportDay}, {"Fin", reportDay}});
        }
        // Views the day again so that the absences just added are read before printing.
        view(reportDay);
        const QList<QStringList> pages = printed("SpeedButton3Click");
        ASSERT_GE(pages.size(), 2) << extra;
        bool linesOver = false;
        for (int n = 0; n < pages.size(); ++n) {
            // The subject from the prepared day appears on teachers' lines, so finding it tells
            // whether this page carries any of them.
            const bool lines = pages[n].contains(day->subject);
            EXPECT_EQ(pages[n].contains(u("الأقسام")), n == 0 || lines) << extra << " " << n;
            linesOver = linesOver || (n > 0 && lines);
        }
        // With 12 added the lines stay on the first page, although the report has at least two
        // pages; with 40 they run onto a later one. Both situations are needed to test the
        // heading.
        EXPECT_EQ(linesOver, extra == 40);
    }
}

TEST_F(PagesTest, OnlyTheFirstFourAssistantsPrint)
{
    // The prepared day already has two absent assistants, so three more make five: the dataset
    // keeps all of them while the page has room for four names.
    for (int i = 0; i < 3; ++i) {
        const int mat = school->addStaff({{"Nature", 2}, {"Profess", 11}});
        school->addStaffAbsence(mat, {{"Debut", reportDay}, {"Fin", reportDay}});
    }
    view(reportDay);
    ASSERT_EQ(report().AbsAdj.recordCount(), 5);
    daily_report::TEtat401 form;
    form.fillDaily(main());
    EXPECT_NE(form.QuickRep1.element<report::Label>(QStringLiteral("AName4"))->text(), QString());
    EXPECT_EQ(form.QuickRep1.element(QStringLiteral("AName5")), nullptr);
}

TEST_F(PagesTest, AbsentPupilsOneRuledLineEach)
{
    const QList<QStringList> pages = printed("SpeedButton4Click");
    const QStringList texts = all(pages);
    for (const char *expected : {"قائمة التلاميذ الغائبين", "الرقم", "اللقب و الإسم", "منذ",
                                 "مدة الغياب", "إشعار ثاني", "4 سا", "2024/10/12", "1.م.17",
                                 "مرض", "6", "العلمة"}) {
        EXPECT_TRUE(texts.contains(u(expected))) << expected;
    }
    // Six pupils are listed, so no line may be numbered 7.
    EXPECT_FALSE(texts.contains(QStringLiteral("7")));

    // The bottom rule closes the last line only.
    daily_report::TEtat401 form;
    form.fillAbsentPupils();
    report::Report &page = form.QuickRep2;
    const report::Page &laid = page.pages().constFirst();
    // Gives the bottom edge of the first text equal to the line number, or -1 when there is none,
    // which the check for a positive value below then catches.
    const auto lineBottom = [&](const QString &number) {
        for (const report::PageItem &item : laid.items) {
            if (item.kind == report::PageItem::Kind::Text && item.text == number)
                return item.rect.bottom();
        }
        return -1.0;
    };
    // Counts the horizontal lines at a height: both ends level within 0.01, and no more than 0.5
    // away from the height asked for, to allow for rounding in the layout.
    const auto rulesAt = [&](qreal y) {
        int rules = 0;
        for (const report::PageItem &item : laid.items) {
            if (item.kind == report::PageItem::Kind::Line
                && qAbs(item.rect.top() - item.rect.bottom()) < 0.01
                && qAbs(item.rect.top() - y) < 0.5) {
                ++rules;
            }
        }
        return rules;
    };
    const qreal first = lineBottom(QStringLiteral("1"));
    const qreal last = lineBottom(QStringLiteral("6"));
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    EXPECT_EQ(rulesAt(first), 0);
    EXPECT_GE(rulesAt(last), 8);
    expectFit(page);
}

TEST_F(PagesTest, ADayWithoutAbsentPupilsPrintsTheFrameOfTheList)
{
    // Before any absence of the school.
    view(QDate(2024, 9, 20));
    const QStringList texts = all(printed("SpeedButton4Click"));
    EXPECT_TRUE(texts.contains(u("قائمة التلاميذ الغائبين")));
    EXPECT_TRUE(texts.contains(u("سبب الغياب")));
    EXPECT_TRUE(texts.contains(u("المدير")));
    // No line number 1 means no pupil was listed, though title, column headings and signature are
    // still printed.
    EXPECT_FALSE(texts.contains(QStringLiteral("1"))) << texts.join(u("|")).toStdString();
    // And no teacher line on the daily page, under its heading.
    const QStringList daily = all(printed("SpeedButton3Click"));
    EXPECT_TRUE(daily.contains(u("اللقب و الإسم")));
    EXPECT_FALSE(daily.contains(u("بلقاسم علي")));
}

TEST_F(PagesTest, BoardingPagePrintsWhatWasTyped)
{
    // Typed into the window and not stored: fillBoarding takes the window as its argument, and the
    // elements S1 and N1 must show what the boxes of the same names hold.
    main().findChild<QLineEdit *>(QStringLiteral("S1"))->setText(QStringLiteral("14"));
    main().findChild<QLineEdit *>(QStringLiteral("N1"))->setText(u("مرابط سعاد"));
    daily_report::TEtat401 form;
    form.fillBoarding(main());
    report::Report &page = form.QuickRep4;
    const struct
    {
        const char *element;
        const char *text;
    } cases[] = {{"S1", "14"}, {"N1", "مرابط سعاد"}, {"g4", "3"}, {"k9", "6"}, {"k11", "6"},
                 {"g1", ""},   {"T200", ""}};
    for (const auto &c : cases) {
        auto *label = page.element<report::Label>(QString::fromLatin1(c.element));
        ASSERT_NE(label, nullptr) << c.element;
        EXPECT_EQ(label->text(), u(c.text)) << c.element;
    }
    EXPECT_EQ(page.pageCount(), 1);
    expectFit(page);
    // The same page is printed once more through the button's command, to check that the command
    // leads to it.
    const QStringList texts = all(printed("SCButton3Click"));
    EXPECT_TRUE(texts.contains(u("1-4 الحصيلة")));
}

TEST_F(PagesTest, FacilitiesPageHoldsTheRecordsTexts)
{
    // fillFacilities is given no window, so the text goes through the QUENIL record and is posted
    // before the form is filled. The 12 expected below is the report number from the set-up.
    report().QUENIL.edit();
    report().QUENIL.field(QStringLiteral("M2")).setAsString(u("نقص في المجاهر"));
    report().QUENIL.post();
    daily_report::TEtat401 form;
    form.fillFacilities();
    const QStringList texts = all(form.QuickRep3.pageTexts());
    for (const char *expected : {"حالة المـــــــــــــــرافق", "المخابر :", "نقص في المجاهر",
                                 "أخرى :", "12"}) {
        EXPECT_TRUE(texts.contains(u(expected))) << expected;
    }
    expectFit(form.QuickRep3);
}

} // namespace
