#include "daily_report/AUTRES1.h"
#include "platform/ui/DbEdit.h"
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using daily_report::AUTRES1;

class FacilitiesTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        school->addPupil();
        ASSERT_EQ(startQuenil(), QString());
        ASSERT_NE(AUTRES1, nullptr);
    }

    static void typeInto(QPlainTextEdit *box, const QString &text)
    {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }

    // Store/discard enabled and print/close disabled, or the reverse.
    static void expectTyping(bool typing)
    {
        EXPECT_EQ(AUTRES1->OK->isEnabled(), typing);
        EXPECT_EQ(AUTRES1->Cancel->isEnabled(), typing);
        EXPECT_EQ(AUTRES1->Print->isEnabled(), !typing);
        EXPECT_EQ(AUTRES1->Close->isEnabled(), !typing);
    }

    QVariant stored(const char *field)
    {
        return school->value(QStringLiteral("QUENIL"), QString::fromLatin1(field),
                             {{"Dt", reportDay}});
    }
};

TEST_F(FacilitiesTest, TypingHoldsPrintAndCloseUntilStored)
{
    view(reportDay);
    ASSERT_TRUE(main().SCButton002->isEnabled());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        expectTyping(false);
        typeInto(AUTRES1->M[3], u("نظيفة"));
        expectTyping(true);
        AUTRES1->OK->click();
        expectTyping(false);
        typeInto(AUTRES1->M[0], u("مكتملة"));
        AUTRES1->OK->click();
        AUTRES1->Close->click();
    });
    main().SCButton002->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].window, u("TAUTRES1"));
    EXPECT_EQ(stored("M4").toString(), u("نظيفة"));
    EXPECT_EQ(stored("M1").toString(), u("مكتملة"));
    // The watch goes with the window: typing elsewhere moves no button of it.
    report().QUENIL.edit();
    expectTyping(false);
    report().QUENIL.cancel();
}

TEST_F(FacilitiesTest, DiscardShowsTheStoredTextsAgain)
{
    view(reportDay);
    report().QUENIL.edit();
    report().QUENIL.field(QStringLiteral("M2")).setAsString(u("مجهزة"));
    report().QUENIL.post();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        typeInto(AUTRES1->M[1], u(" ناقصة"));
        EXPECT_EQ(AUTRES1->M[1]->toPlainText(), u("مجهزة ناقصة"));
        AUTRES1->Cancel->click();
        expectTyping(false);
        EXPECT_EQ(AUTRES1->M[1]->toPlainText(), u("مجهزة"));
    });
    daily_report::runCommand(QStringLiteral("SCButton002Click"));
    EXPECT_EQ(stored("M2").toString(), u("مجهزة"));
}

TEST_F(FacilitiesTest, PrintShowsTheFacilitiesPageOfTheDay)
{
    view(reportDay);
    report().QUENIL.edit();
    report().QUENIL.field(QStringLiteral("M5")).setAsString(u("تحتاج إلى صيانة"));
    report().QUENIL.field(QStringLiteral("M7")).setAsString(u("لا شيء"));
    report().QUENIL.post();
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [](QDialog &) { AUTRES1->Print->click(); });
    script.answerPreview();
    daily_report::runCommand(QStringLiteral("SCButton002Click"));
    ASSERT_EQ(script.requests().size(), 2);
    const QString page = script.requests()[1].pages.value(0).join(u("|"));
    for (const char *text : {"المراحض :", "تحتاج إلى صيانة", "أخرى :", "لا شيء"})
        EXPECT_TRUE(page.contains(u(text))) << text << "\n" << page.toStdString();
}

TEST_F(FacilitiesTest, ClosedByItsFrameWhileTypingKeepsTheText)
{
    view(reportDay);
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        typeInto(AUTRES1->M[5], u("حواسيب"));
        AUTRES1->close();
    });
    daily_report::runCommand(QStringLiteral("SCButton002Click"));
    EXPECT_EQ(stored("M6").toString(), u("حواسيب"));
    EXPECT_FALSE(report().QUENIL.isEditing());
}

// A remark typed in the main window is stored before the facilities window opens: nothing typed
// there yet, its store and discard stay off, and its discard drops only its own typing.
TEST_F(FacilitiesTest, MainWindowRemarkSurvivesTheFacilitiesDiscard)
{
    view(reportDay);
    testsupport::showActive(&main());
    testsupport::click(main().DBMemo2);
    testsupport::type(u("قرار الناظر"));
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
        EXPECT_EQ(stored("Obs2").toString(), u("قرار الناظر"));
        expectTyping(false);
        testsupport::showActive(AUTRES1);
        testsupport::click(AUTRES1->M[0]);
        testsupport::type(u("مكتملة"));
        expectTyping(true);
        // Esc does what the greyed close does: nothing while typing.
        testsupport::key(Qt::Key_Escape);
        EXPECT_TRUE(AUTRES1->isVisible());
        testsupport::click(AUTRES1->Cancel);
        expectTyping(false);
        EXPECT_EQ(AUTRES1->M[0]->toPlainText(), QString());
        // Esc closes it, as every window.
        testsupport::click(AUTRES1->M[2]);
        testsupport::key(Qt::Key_Escape);
        EXPECT_FALSE(AUTRES1->isVisible());
    });
    testsupport::click(main().SCButton002);
    testsupport::settle();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(stored("Obs2").toString(), u("قرار الناظر"));
    EXPECT_TRUE(stored("M1").isNull());
    // Seen again, the remark is there.
    view(reportDay);
    EXPECT_EQ(main().DBMemo2->toPlainText(), u("قرار الناظر"));
}

// The program minimised (the window manager's key, the taskbar) while the facilities window is
// open over it stores nothing of what was typed there: its «ألغاء» still takes it back, its
// «موافق» still stores it; once the window is closed the program is back on screen, in front.
TEST_F(FacilitiesTest, MinimisedOverItTheProgramStoresNothingOfItsTyping)
{
    view(reportDay);
    testsupport::showActive(&main());
    struct Case
    {
        const char *what;
        bool store; // «موافق», else «ألغاء»
    };
    for (const Case c : {Case{"taken back", false}, Case{"stored", true}}) {
        SCOPED_TRACE(c.what);
        ui::ScriptedInteraction script; // nothing may be said
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &) {
            testsupport::showActive(AUTRES1);
            testsupport::click(AUTRES1->M[0]);
            testsupport::type(u("مكتملة"));
            expectTyping(true);
            // written into its field as the box is left (the minimise takes the focus from it
            // under a window manager, not offscreen)
            testsupport::click(AUTRES1->M[1]);
            ASSERT_EQ(report().QUENIL.field(QStringLiteral("M1")).asString(), u("مكتملة"));
            testsupport::minimise(&main());
            ASSERT_TRUE(main().isMinimized());
            EXPECT_TRUE(stored("M1").isNull()) << stored("M1").toString().toStdString();
            expectTyping(true);
            EXPECT_EQ(AUTRES1->M[0]->toPlainText(), u("مكتملة"));
            testsupport::showActive(AUTRES1);
            testsupport::click(c.store ? AUTRES1->OK : AUTRES1->Cancel);
            expectTyping(false);
            testsupport::click(AUTRES1->Close);
            EXPECT_FALSE(AUTRES1->isVisible());
        });
        testsupport::click(main().SCButton002);
        testsupport::settle();
        EXPECT_EQ(script.requests().size(), 1);
        if (c.store)
            EXPECT_EQ(stored("M1").toString(), u("مكتملة"));
        else
            EXPECT_TRUE(stored("M1").isNull()) << stored("M1").toString().toStdString();
        EXPECT_FALSE(main().isMinimized());
        EXPECT_EQ(ui::Form::front(), &main());
    }
}

// Each remark box of the day takes no more than its field holds: a longer remark is never cut
// when stored.
TEST_F(FacilitiesTest, RemarksTakeNoMoreThanTheirFieldsHold)
{
    view(reportDay);
    const QString word = u("كلمة ");
    const QString remark = word.repeated(60); // 300 characters
    QList<ui::DbMemo *> boxes = main().findChildren<ui::DbMemo *>();
    boxes << AUTRES1->M[0] << AUTRES1->M[6];
    QStringList fields;
    for (ui::DbMemo *box : std::as_const(boxes))
        fields << box->field()->name();
    for (const char *f : {"Obs2", "Obs3", "Obs4", "Obs5", "Obs10", "M1", "M7"})
        ASSERT_TRUE(fields.contains(QString::fromLatin1(f))) << f;
    for (ui::DbMemo *box : std::as_const(boxes)) {
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        typeInto(box, remark);
        EXPECT_EQ(box->toPlainText(), remark.left(255)) << qPrintable(box->objectName());
        box->clearFocus();
    }
    report().QUENIL.post();
    for (const QString &f : std::as_const(fields))
        EXPECT_EQ(stored(f.toLatin1().constData()).toString(), remark.left(255)) << qPrintable(f);
}

} // namespace
