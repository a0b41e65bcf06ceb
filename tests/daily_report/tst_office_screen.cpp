// The daily report's main window on an office screen of 1280 x 800, or a laptop's of 1366 x 768
// (VK_TEST_SCREEN), maximised as the program shows it: every page's boxes and buttons, the
// remarks and the close button in sight.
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
    ASSERT_TRUE(size == QSize(1280, 800) || size == QSize(1366, 768))
        << size.width() << "x" << size.height();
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
