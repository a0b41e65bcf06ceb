// The daily report's main window on an office screen of 1280 x 800, maximised as the program
// shows it: every page's boxes and buttons, the remarks and the close button in sight.
#include "tests/daily_report/QuenilTest.h"
#include "tests/support/UserInput.h"
#include "tests/support/WindowRoom.h"

#include <QScreen>
#include <QTabWidget>

namespace {

// The screen the test program starts on (read by its main()).
const bool officeScreen = [] {
    qputenv("VK_TEST_SCREEN", "1280x800");
    return true;
}();

using OfficeScreenTest = QuenilTest;

TEST_F(OfficeScreenTest, TheMainWindowFitsWithEveryPage)
{
    ASSERT_EQ(QApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800));
    ASSERT_EQ(startQuenil(), QString());
    // Where nothing maximises it (no window manager), it opens at its own size.
    main().show();
    testsupport::settle();
    const QStringList normal = testsupport::outOfRoom(main());
    EXPECT_TRUE(normal.isEmpty()) << normal.join('\n').toStdString();
    main().showMaximized();
    testsupport::settle();
    for (int page = 0; page < main().PageControl1->count(); ++page) {
        SCOPED_TRACE(page);
        main().PageControl1->setCurrentIndex(page);
        testsupport::settle();
        const QStringList out = testsupport::outOfRoom(main());
        EXPECT_TRUE(out.isEmpty()) << out.join('\n').toStdString();
        const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
        if (!folder.isEmpty())
            main().grab().save(folder + QStringLiteral("/quenil-page%1.png").arg(page));
    }
}

} // namespace
