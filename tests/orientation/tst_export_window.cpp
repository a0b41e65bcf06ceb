// The export window of the fourth-year candidates: what it does on opening.
#include "orientation/Candidat1.h"
#include "orientation/GuidanceExport.h"
#include "platform/sys/Machine.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"
#include "tests/support/UserInput.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QWindow>

namespace {

class ExportWindowTest : public OrientationTest
{
protected:
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 1);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        folder = QFileInfo(orientation::guidance::tableFile()).absolutePath();
    }

    // Opens the window from its menu entry and closes it; what it said, and the keyboard
    // layout asked for while it was open.
    QStringList open()
    {
        sys::setKeyboardLayout(QString());
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            EXPECT_TRUE(dynamic_cast<TCandidat1 *>(&dialog));
            layout = sys::requestedKeyboardLayout();
            testsupport::settle();
        });
        if (!QDir(folder).exists())
            script.answerMessage();
        shell::mainCommands()->run(u("bem07Click"));
        EXPECT_EQ(script.remaining(), 0);
        return script.texts(ui::Request::Kind::Message);
    }

    QString folder;
    QString layout;
};

} // namespace

TEST_F(ExportWindowTest, OpensOnTheArabicKeyboardAndSaysAMissingFolderAtOnce)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QStringList said = open();
    ASSERT_EQ(said.size(), 1);
    // The folder as the user writes it, left to right inside the sentence.
    EXPECT_EQ(said[0], u("مجلد قاعدة الوافي ") + QChar(0x2066) + u("C:\\BD_COSP") + QChar(0x2069)
                           + u(" غير موجود، لم يحول شيء."));
    EXPECT_EQ(said[0], orientation::guidance::folderError(orientation::guidance::tableFile()));
    EXPECT_EQ(layout, u("00000401"));

    // With the folder there, the window opens without a word.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(open().isEmpty());
    EXPECT_EQ(layout, u("00000401"));
    EXPECT_TRUE(orientation::guidance::folderError(orientation::guidance::tableFile()).isEmpty());
}

// The missing folder is said once the window stands whole on the screen, never while it is being
// shown; the window then answers the keyboard, and the export says it again and writes nothing.
TEST_F(ExportWindowTest, AMissingFolderLeavesTheWindowWholeAndAnswering)
{
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString missing = orientation::guidance::folderError(orientation::guidance::tableFile());
    ui::ScriptedInteraction script;
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        auto &w = dynamic_cast<TCandidat1 &>(dialog);
        // Nothing asked while the window was being shown.
        EXPECT_EQ(script.requests().size(), 1);
        testsupport::settle();
        ASSERT_EQ(script.texts(), QStringList{missing});
        // Whole: on the screen at its full size.
        ASSERT_TRUE(w.windowHandle());
        EXPECT_TRUE(w.windowHandle()->isVisible());
        EXPECT_GE(w.width(), w.minimumSizeHint().width());
        EXPECT_GE(w.height(), w.minimumSizeHint().height());
        EXPECT_TRUE(w.BitBtn1->isVisible());
        // Answering: the school code typed, then the export.
        testsupport::showActive(&w);
        testsupport::click(w.Edit1);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u("16032026"));
        EXPECT_EQ(testsupport::focused(), w.Edit1);
        EXPECT_EQ(w.Edit1->text(), u("16032026"));
        testsupport::click(w.BitBtn1);
    });
    script.answerMessage().answerMessage();
    shell::mainCommands()->run(u("bem07Click"));
    EXPECT_EQ(script.remaining(), 0);
    EXPECT_EQ(script.texts(), (QStringList{missing, missing}));
    EXPECT_FALSE(QDir(folder).exists());
}
