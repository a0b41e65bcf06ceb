// Two copies of the program on one data folder: each is a connection of its own, as two
// workstations are.
#include "platform/ui/DbEdit.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QPushButton>

#include <QDir>

#include <utility>

namespace {

class TwoCopiesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        school->addLevel(1, 1, {{u("Label"), u("1 متوسط")}});
        ASSERT_EQ(startQuenil(), QString());
        other = std::make_unique<daily_report::TDataModule1>();
        other->openSchool(school->dataFolder());
        other->openReport();
    }

    void TearDown() override
    {
        other.reset();
        QuenilTest::TearDown();
    }

    // The other copy views the day and types its report number.
    void otherViews(const QDate &date, int number)
    {
        other->showDay(date);
        other->QUENIL.edit();
        other->QUENIL.field(u("Num")).setAsInteger(number);
        other->QUENIL.post();
    }

    // This copy types a remark on the day; the other stores its own in the same box meanwhile.
    void remarkOverwrittenByTheOtherCopy()
    {
        view(reportDay);
        report().QUENIL.edit();
        report().QUENIL.field(u("Obs3")).setAsString(u("تأخر الحافلة"));
        other->showDay(reportDay);
        other->QUENIL.edit();
        other->QUENIL.field(u("Obs3")).setAsString(u("زيارة المفتش"));
        other->QUENIL.post();
    }

    int records(const QDate &date)
    {
        return school->count(u("QUENIL"), {{u("Dt"), date.toString(Qt::ISODate)}});
    }

    std::unique_ptr<daily_report::TDataModule1> other;
};

TEST_F(TwoCopiesTest, ADayTheOtherCopyStoredIsShownWithItsNumber)
{
    ui::ScriptedInteraction script; // nothing may be asked or shown
    // This copy has read the table before the other stored the day.
    view(reportDay.addDays(-1));
    otherViews(reportDay, 12);
    ASSERT_NO_THROW(view(reportDay));
    EXPECT_EQ(report().QUENIL.recordCount(), 1);
    EXPECT_EQ(report().QUENIL.field(u("Dt")).asDate(), reportDay);
    EXPECT_EQ(report().QUENIL.field(u("Num")).asInteger(), 12);
    EXPECT_FALSE(report().QUENIL.isEditing());
    EXPECT_EQ(records(reportDay), 1);
    // The next view of another day is not held by anything left of the refused insert.
    ASSERT_NO_THROW(view(reportDay.addDays(1)));
    EXPECT_EQ(report().QUENIL.field(u("Dt")).asDate(), reportDay.addDays(1));
}

TEST_F(TwoCopiesTest, TenRacesInARowEveryViewOfBothCopiesSucceeds)
{
    ui::ScriptedInteraction script; // nothing may be asked or shown
    view(reportDay.addDays(-1));
    other->showDay(reportDay.addDays(-1));
    // The copy that stores second is overtaken between its look-up of the day and its insert.
    QDate racing;
    int number = 0;
    report().QUENIL.beforePost = [&](db::Dataset &record) {
        if (racing.isValid() && record.state() == db::State::Insert && number % 2 == 0) {
            const QDate date = std::exchange(racing, QDate());
            otherViews(date, number);
        }
    };
    other->QUENIL.beforePost = [&](db::Dataset &record) {
        if (racing.isValid() && record.state() == db::State::Insert && number % 2 == 1) {
            const QDate date = std::exchange(racing, QDate());
            report().showDay(date);
            report().QUENIL.edit();
            report().QUENIL.field(u("Num")).setAsInteger(number);
            report().QUENIL.post();
        }
    };
    for (int i = 0; i < 10; ++i) {
        const QDate date = reportDay.addDays(i);
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        racing = date;
        number = 100 + i;
        if (i % 2 == 0) {
            ASSERT_NO_THROW(view(date));
        } else {
            ASSERT_NO_THROW(other->showDay(date));
            ASSERT_NO_THROW(view(date));
        }
        EXPECT_FALSE(racing.isValid()) << "no race took place";
        for (daily_report::TDataModule1 *copy : {&report(), other.get()}) {
            if (i % 2 == 0)
                copy->showDay(date);
            EXPECT_FALSE(copy->QUENIL.isEditing());
            EXPECT_EQ(copy->QUENIL.recordCount(), 1);
            EXPECT_EQ(copy->QUENIL.field(u("Dt")).asDate(), date);
            EXPECT_EQ(copy->QUENIL.field(u("Num")).asInteger(), number);
        }
        EXPECT_EQ(records(date), 1);
    }
    report().QUENIL.beforePost = nullptr;
    other->QUENIL.beforePost = nullptr;
}

TEST_F(TwoCopiesTest, ARemarkTypedAtExitThatTheOtherCopyChangedIsNamedNotLost)
{
    remarkOverwrittenByTheOtherCopy();

    ui::ScriptedInteraction script;
    script.answerMessage();
    daily_report::closeDown();
    ASSERT_EQ(script.requests().size(), 1);
    const QString said = script.requests().at(0).text;
    EXPECT_TRUE(said.contains(u("قام جهاز آخر بتعديل هذا السجل"))) << said.toStdString();
    EXPECT_TRUE(said.contains(u("14/10/2024"))) << said.toStdString();
    EXPECT_TRUE(said.contains(u("«ملاحظات المشرف العام للتربية» : تأخر الحافلة")))
        << said.toStdString();
    EXPECT_EQ(school->value(u("QUENIL"), u("Obs3")).toString(), u("زيارة المفتش"));
}

TEST_F(TwoCopiesTest, RemarksOfBothCopiesInOtherBoxesAreStoredWithoutAWord)
{
    view(reportDay);
    report().QUENIL.edit();
    report().QUENIL.field(u("Obs3")).setAsString(u("تأخر الحافلة"));
    otherViews(reportDay, 7);

    ui::ScriptedInteraction script; // nothing to say
    daily_report::closeDown();
    EXPECT_EQ(school->value(u("QUENIL"), u("Obs3")).toString(), u("تأخر الحافلة"));
    EXPECT_EQ(school->value(u("QUENIL"), u("Num")).toInt(), 7);
}

// Moving to another day stores the day shown first, as closing does: a remark the other copy
// overwrote is named, the user stays on the day, and going on views the new day at once.
TEST_F(TwoCopiesTest, ARemarkTheOtherCopyChangedIsNamedWhenMovingToAnotherDay)
{
    remarkOverwrittenByTheOtherCopy();

    const QDate next = reportDay.addDays(1);
    ui::ScriptedInteraction script;
    script.answerMessage();
    main().setReportDate(next);
    main().Voir->click();
    ASSERT_EQ(script.requests().size(), 1);
    const QString said = script.requests().at(0).text;
    EXPECT_TRUE(said.contains(u("قام جهاز آخر بتعديل هذا السجل"))) << said.toStdString();
    EXPECT_TRUE(said.contains(u("«ملاحظات المشرف العام للتربية» : تأخر الحافلة")))
        << said.toStdString();
    EXPECT_EQ(main().reportDate(), reportDay);
    EXPECT_EQ(main().day().date, reportDay);
    EXPECT_EQ(report().QUENIL.field(u("Obs3")).asString(), u("زيارة المفتش"));
    EXPECT_EQ(records(next), 0);

    // The user goes on: the new day views at the first try, without a word.
    ui::ScriptedInteraction quiet;
    main().setReportDate(next);
    main().Voir->click();
    EXPECT_TRUE(quiet.requests().isEmpty());
    EXPECT_EQ(main().day().date, next);
    EXPECT_EQ(records(next), 1);
    EXPECT_EQ(school->value(u("QUENIL"), u("Obs3"), {{u("Dt"), reportDay.toString(Qt::ISODate)}})
                  .toString(),
              u("زيارة المفتش"));
}

// A remark typed in its box, the focus left there, is stored before the message is built,
// whatever the way the record is left: the title bar, the exit button, Esc, another day. The
// other copy's remark in the same box is then named as lost, with the box's caption.
TEST_F(TwoCopiesTest, ARemarkStillInItsBoxIsNamedWhateverTheWayOfLeaving)
{
    const struct
    {
        const char *name;
        std::function<void(daily_report::TMain1 &)> leave;
        bool changesDay;
    } ways[] = {
        {"title bar", [](daily_report::TMain1 &w) { w.close(); }, false},
        {"exit button", [](daily_report::TMain1 &w) { testsupport::click(w.SpeedButton1); },
         false},
        {"Esc", [](daily_report::TMain1 &) { testsupport::key(Qt::Key_Escape); }, false},
        {"another day",
         [](daily_report::TMain1 &w) {
             w.setReportDate(reportDay.addDays(1));
             w.Voir->click();
         },
         true},
    };
    main().resize(1100, 700);
    testsupport::showActive(&main());
    int n = 0;
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        const QString mine = u("تأخر الحافلة ") + QString::number(++n);
        const QString theirs = u("زيارة المفتش ") + QString::number(n);
        view(reportDay);
        testsupport::click(main().DBMemo3);
        ASSERT_EQ(testsupport::focused(), main().DBMemo3);
        testsupport::type(mine);
        other->showDay(reportDay);
        other->QUENIL.edit();
        other->QUENIL.field(u("Obs3")).setAsString(theirs);
        other->QUENIL.post();

        ui::ScriptedInteraction script;
        script.answerMessage();
        way.leave(main());
        ASSERT_EQ(script.requests().size(), 1);
        const QString said = script.requests().at(0).text;
        EXPECT_TRUE(said.contains(u("قام جهاز آخر بتعديل هذا السجل"))) << said.toStdString();
        EXPECT_TRUE(said.contains(u("«ملاحظات المشرف العام للتربية» : ") + mine))
            << said.toStdString();
        EXPECT_EQ(school->value(u("QUENIL"), u("Obs3"),
                                {{u("Dt"), reportDay.toString(Qt::ISODate)}})
                      .toString(),
                  theirs);
        // The user stays on the day, in front of what the record holds now.
        EXPECT_TRUE(main().isVisible());
        EXPECT_EQ(main().day().date, reportDay);
        EXPECT_EQ(main().DBMemo3->toPlainText(), theirs);
        if (way.changesDay) {
            EXPECT_EQ(main().reportDate(), reportDay);
        }
    }
}

} // namespace

namespace {

// Copy 2 types in «قرارات مدير المؤسسة» while copy 1 stores its own text there. Minimised or
// closed, this copy says alike which text of its own was not stored, the window stays in front
// on the text copy 1 stored, and nothing of this copy's is stored over it: not by the refused
// leave, not by the next one. Typed again once seen, the text is stored.
class OverwrittenRemarkTest : public TwoCopiesTest
{
protected:
    void typeWhileTheOtherCopyStores()
    {
        main().resize(1100, 700);
        testsupport::showActive(&main());
        view(reportDay);
        testsupport::settle();
        testsupport::click(main().DBMemo4);
        testsupport::type(u("copy two"));
        other->showDay(reportDay);
        other->QUENIL.edit();
        other->QUENIL.field(u("Obs4")).setAsString(u("copy one"));
        other->QUENIL.post();
    }

    // The one message of a refused leave, with what it names.
    void expectToldAndShown(const ui::ScriptedInteraction &script)
    {
        ASSERT_EQ(script.requests().size(), 1);
        const QString said = script.requests().at(0).text;
        EXPECT_TRUE(said.contains(u("قام جهاز آخر بتعديل هذا السجل"))) << said.toStdString();
        EXPECT_TRUE(said.contains(u("«قرارات مدير المؤسسة» : "))) << said.toStdString();
        EXPECT_TRUE(said.contains(u("copy two"))) << said.toStdString();
        EXPECT_TRUE(main().isVisible());
        EXPECT_FALSE(main().isMinimized());
        EXPECT_EQ(main().day().date, reportDay);
        EXPECT_EQ(main().DBMemo4->toPlainText(), u("copy one"));
        EXPECT_FALSE(report().QUENIL.isEditing());
        EXPECT_EQ(obs4(), u("copy one"));
    }

    void typeAgain(const QString &text)
    {
        testsupport::click(main().DBMemo4);
        testsupport::key(Qt::Key_End);
        testsupport::type(text);
    }

    QString obs4()
    {
        return school->value(u("QUENIL"), u("Obs4"), {{u("Dt"), reportDay.toString(Qt::ISODate)}})
            .toString();
    }
};

TEST_F(OverwrittenRemarkTest, MinimisedTheOtherCopysTextIsShownAndNeverStoredOver)
{
    typeWhileTheOtherCopyStores();
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        testsupport::minimise(&main());
        expectToldAndShown(script);
        EXPECT_TRUE(script.requests()[0].text.contains(u("فبقيت النافذة أمامك")))
            << script.requests()[0].text.toStdString();
        EXPECT_EQ(ui::Form::front(), &main());
    }
    {
        // Minimised again without typing: nothing said, nothing stored over copy 1's text.
        ui::ScriptedInteraction quiet;
        testsupport::minimise(&main());
        EXPECT_TRUE(main().isMinimized());
        EXPECT_TRUE(quiet.requests().isEmpty());
        EXPECT_EQ(obs4(), u("copy one"));
        testsupport::unminimise(&main());
        testsupport::showActive(&main());
    }
    ui::ScriptedInteraction quiet;
    typeAgain(u(" + copy two"));
    testsupport::minimise(&main());
    EXPECT_TRUE(quiet.requests().isEmpty());
    EXPECT_TRUE(main().isMinimized());
    EXPECT_EQ(obs4(), u("copy one + copy two"));
}

TEST_F(OverwrittenRemarkTest, ClosedTheOtherCopysTextIsShownAndNeverStoredOver)
{
    typeWhileTheOtherCopyStores();
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        main().close();
        expectToldAndShown(script);
    }
    ui::ScriptedInteraction quiet;
    typeAgain(u(" + copy two"));
    main().close();
    EXPECT_TRUE(quiet.requests().isEmpty());
    EXPECT_FALSE(main().isVisible());
    EXPECT_EQ(obs4(), u("copy one + copy two"));
}

} // namespace
