#include "daily_report/AUTRES1.h"
#include "platform/ui/DbEdit.h"
#include "tests/daily_report/QuenilTest.h"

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

} // namespace
