// The export window of the fourth-year candidates: what it does on opening.
#include "orientation/Candidat1.h"
#include "orientation/GuidanceExport.h"
#include "platform/sys/Machine.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QDir>
#include <QFileInfo>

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
    EXPECT_TRUE(said[0].contains(QDir::toNativeSeparators(folder))) << said[0].toStdString();
    EXPECT_EQ(said[0], orientation::guidance::folderError(orientation::guidance::tableFile()));
    EXPECT_EQ(layout, u("00000401"));

    // With the folder there, the window opens without a word.
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(open().isEmpty());
    EXPECT_EQ(layout, u("00000401"));
    EXPECT_TRUE(orientation::guidance::folderError(orientation::guidance::tableFile()).isEmpty());
}
