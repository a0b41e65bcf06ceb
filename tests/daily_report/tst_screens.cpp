/*
 * Draws the main window's pages, the staff absences window and the printed pages, and checks that
 * pictures are not blank and that reports have pages. By default the data comes from a school
 * filled by DaySchool; with a demo folder set, the same tests run on that folder. The main window
 * and the reports show a day only after view(day), so the tests that need one call it first.
 */
#include "daily_report/Etat401.h"
#include "daily_report/PersAbs1.h"
#include "platform/ui/Controls.h"
#include "tests/daily_report/DaySchool.h"
#include "tests/daily_report/QuenilTest.h"

#include <QLabel>
#include <QTabWidget>

namespace {

// The windows as drawn. VK_UI_DEMO_DIR keeps the pictures; VK_QUENIL_DEMO names the working
// folder of another school (the demo school) to draw them on, and VK_QUENIL_DAY its day.
class ScreensTest : public QuenilTest
{
protected:
    void SetUp() override
    {
        QuenilTest::SetUp();
        demo = qEnvironmentVariable("VK_QUENIL_DEMO");
        // The fixture's rows must be in place before start opens the folder. With a demo folder no
        // fixture is built, and the pointer stays null.
        if (demo.isEmpty())
            fixture = std::make_unique<DaySchool>(*school);
        daily_report::registerCommands();
        ASSERT_EQ(daily_report::start(demo.isEmpty() ? school->workDir().path() : demo),
                  QString());
        const QString dayText = qEnvironmentVariable("VK_QUENIL_DAY");
        day = dayText.isEmpty() ? reportDay : QDate::fromString(dayText, Qt::ISODate);
    }

    QImage shot(QWidget &widget, const QString &name)
    {
        // grab renders the widget even while it is hidden, so most tests here need no show().
        const QImage image = widget.grab().toImage();
        const QString folder = qEnvironmentVariable("VK_UI_DEMO_DIR");
        if (!folder.isEmpty())
            image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        return image;
    }

    QString demo;
    QDate day;
    std::unique_ptr<DaySchool> fixture;
};

// Whether the picture shows anything beyond its background.
bool drawn(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    // One pixel in seven is sampled each way: 196 by 129 points for 1366 by 900. A mark thinner
    // than seven pixels can fall between them.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

TEST_F(ScreensTest, EachPageOfTheMainWindowAfterAView)
{
    daily_report::TMain1 &window = main();
    window.resize(1366, 900);
    view(day);
    const char *names[] = {"quenil-boarding", "quenil-pupils", "quenil-classes",
                           "quenil-assistants", "quenil-teachers"};
    for (int page = 0; page < 5; ++page) {
        window.PageControl1->setCurrentIndex(page);
        EXPECT_TRUE(drawn(shot(window, QString::fromLatin1(names[page])))) << names[page];
    }
    // Right to left: the first class of a level stands right of the second.
    auto *first = window.findChild<QLabel *>(QStringLiteral("a1"));
    auto *second = window.findChild<QLabel *>(QStringLiteral("a2"));
    ASSERT_TRUE(first && second);
    // The labels get their final places once their page is current and the window shown; both are
    // then mapped to window coordinates to be comparable.
    window.PageControl1->setCurrentIndex(2);
    window.show();
    EXPECT_GT(first->mapTo(&window, QPoint()).x(), second->mapTo(&window, QPoint()).x());
    window.hide();
}

TEST_F(ScreensTest, StaffAbsencesWindow)
{
    daily_report::TPersAbs1 &window = *daily_report::PersAbs1;
    window.prepare(daily_report::TPersAbs1::Teachers);
    data().Personnels.last();
    window.resize(1200, 640);
    EXPECT_TRUE(drawn(shot(window, QStringLiteral("quenil-staff-absences"))));
}

TEST_F(ScreensTest, PrintedPagesOfTheDay)
{
    view(day);
    daily_report::TEtat401 form;
    form.fillDaily(main());
    form.fillAbsentPupils();
    form.fillFacilities();
    form.fillBoarding(main());
    const QString folder = qEnvironmentVariable("VK_UI_DEMO_DIR");
    // The entries point into form, which has to outlive the loop.
    const std::pair<report::Report *, const char *> pages[] = {
        {&form.QuickRep1, "quenil-daily"},
        {&form.QuickRep2, "quenil-absent-pupils"},
        {&form.QuickRep3, "quenil-facilities"},
        {&form.QuickRep4, "quenil-boarding-page"}};
    for (const auto &[page, name] : pages) {
        EXPECT_GE(page->pageCount(), 1) << name;
        if (!folder.isEmpty())
            EXPECT_TRUE(page->exportPdf(folder + QLatin1Char('/') + QString::fromLatin1(name)
                                        + QStringLiteral(".pdf")));
    }
    // The boarding page is one sheet.
    EXPECT_EQ(form.QuickRep4.pageCount(), 1);
}

} // namespace
