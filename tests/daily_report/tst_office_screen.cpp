// The daily report's main window on an office screen of 1280 x 800, a laptop's of 1366 x 768, or
// what such a laptop leaves under a taskbar and a title bar, 1366 x 698 (VK_TEST_SCREEN),
// maximised as the program shows it: every page's boxes and buttons, the remarks and the close
// button in sight.
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"
#include "tests/support/WindowRoom.h"

#include <QScreen>
#include <QTabWidget>

namespace {

// The screen the test program starts on (read by its main()).
const bool officeScreen = [] {
    if (!qEnvironmentVariableIsSet("VK_TEST_SCREEN"))
        qputenv("VK_TEST_SCREEN", "1280x800");
    return true;
}();

using OfficeScreenTest = QuenilTest;

TEST_F(OfficeScreenTest, TheMainWindowFitsWithEveryPage)
{
    const QSize size = QApplication::primaryScreen()->availableGeometry().size();
    ASSERT_TRUE(size == QSize(1280, 800) || size == QSize(1366, 768)
                || size == QSize(1366, 698))
        << size.width() << "x" << size.height();
    ASSERT_EQ(startQuenil(), QString());
    // Under a taskbar the boarding page's cells scroll beneath its tab; the band stays whole.
    const QStringList scrolling = size.height() < 768 ? QStringList{QStringLiteral("BoardingScroll")}
                                                      : QStringList();
    // Where nothing maximises it (no window manager), it opens at its own size.
    main().show();
    testsupport::settle();
    const QStringList normal = testsupport::outOfRoom(main(), scrolling);
    EXPECT_TRUE(normal.isEmpty()) << normal.join('\n').toStdString();
    main().showMaximized();
    testsupport::settle();
    for (int page = 0; page < main().PageControl1->count(); ++page) {
        SCOPED_TRACE(page);
        main().PageControl1->setCurrentIndex(page);
        testsupport::settle();
        const QStringList out = testsupport::outOfRoom(main(), scrolling);
        EXPECT_TRUE(out.isEmpty()) << out.join('\n').toStdString();
        const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
        if (!folder.isEmpty())
            main().grab().save(folder + QStringLiteral("/quenil-page%1.png").arg(page));
    }
}

// The windows of the main window's buttons, each opened as the button does, at the size the
// program gives it: inside the screen with its title bar, every control in sight.
TEST_F(OfficeScreenTest, TheWindowsOfItsButtonsFit)
{
    ASSERT_EQ(startQuenil(), QString());
    main().showMaximized();
    testsupport::settle();
    const char *commands[][2] = {{"SpeedButton5Click", "TPersAbs1"},
                                 {"SpeedButton8Click", "TElvAbs1"},
                                 {"SCButton8Click", "TElvSertef1"},
                                 {"SCButton002Click", "TAUTRES1"}};
    for (const auto &[command, window] : commands) {
        SCOPED_TRACE(window);
        QStringList out{QStringLiteral("not shown")};
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
            testsupport::settle();
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(window));
            out = testsupport::outOfRoom(dialog);
            const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
            if (!folder.isEmpty())
                dialog.grab().save(folder + QStringLiteral("/quenil-%1.png").arg(window));
        });
        ASSERT_TRUE(daily_report::runCommand(QString::fromLatin1(command)));
        EXPECT_TRUE(out.isEmpty()) << out.join('\n').toStdString();
    }
}

} // namespace
