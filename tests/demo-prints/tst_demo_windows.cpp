// The windows of the demo school: every grid heading as wide as its caption and every column
// as wide as the texts it shows, and a picture of each (VK_DEMO_WINDOWS=<folder>).
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "orientation/PNotes21.h"
#include "platform/db/Database.h"
#include "platform/ui/DbEdit.h"
#include "pupils/Sortie71.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/Commands.h"
#include "staff/matHor1.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

class DemoWindows : public DemoPrints
{
protected:
    // The grid texts the window shows cut: a heading narrower than its caption, a cell of the
    // first rows narrower than its text.
    static QStringList cutTexts(QWidget &window)
    {
        QStringList cut;
        for (ui::DbGrid *grid : window.findChildren<ui::DbGrid *>()) {
            if (!grid->isVisibleTo(&window))
                continue;
            const QHeaderView *header = grid->horizontalHeader();
            const QFontMetrics captions = header->fontMetrics();
            const QFontMetrics texts = grid->fontMetrics();
            const int rows = std::min(grid->model()->rowCount(), 40);
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                if (grid->isColumnHidden(c))
                    continue;
                const int width = header->sectionSize(c);
                const QString caption = grid->model()->headerData(c, Qt::Horizontal).toString();
                if (header->isVisibleTo(&window) && captions.horizontalAdvance(caption) > width)
                    cut << grid->objectName() + ": " + caption;
                for (int r = 0; r < rows; ++r) {
                    const QString text = grid->cellText(r, c);
                    if (texts.horizontalAdvance(text) > width) {
                        cut << grid->objectName() + ": " + caption + " / " + text;
                        break;
                    }
                }
            }
        }
        // A button's caption with its frame on either side.
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(&window) || button->text().isEmpty())
                continue;
            const int margin
                = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
            if (button->fontMetrics().horizontalAdvance(button->text()) + 2 * margin
                > button->width())
                cut << button->objectName() + ": " + button->text();
        }
        return cut;
    }

    static void look(QWidget &window, const char *handler)
    {
        QCoreApplication::processEvents();
        const QStringList cut = cutTexts(window);
        EXPECT_TRUE(cut.isEmpty()) << handler << ":\n" << cut.join(QLatin1Char('\n')).toStdString();
        const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
        if (!folder.isEmpty())
            window.grab().save(folder + "/" + QString::fromLatin1(handler) + ".png");
    }
};

TEST_F(DemoWindows, NothingCutInTheGrids)
{
    ASSERT_TRUE(ui::mainWindow());
    ui::mainWindow()->resize(1280, 800);
    ui::mainWindow()->show();
    // The windows shown in the frame.
    for (const char *handler : {"Fichier06Click", "Scol08Click", "Scol05Click", "Scol6Click"}) {
        SCOPED_TRACE(handler);
        ui::ScriptedInteraction script;
        shell::mainCommands()->run(QString::fromLatin1(handler));
        QMdiSubWindow *frame = ui::mainWindow()->mdiArea()->activeSubWindow();
        ASSERT_TRUE(frame);
        look(*frame->widget(), handler);
        frame->close();
        Main1->Desactive();
    }
    // The modal ones.
    for (const char *handler : {"Scol09Click", "EXCEL1Click", "bem04Click", "bem03Click"}) {
        SCOPED_TRACE(handler);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           [handler](QDialog &window) { look(window, handler); });
        shell::mainCommands()->run(QString::fromLatin1(handler));
        EXPECT_EQ(script.requests().size(), 1u);
        Main1->Desactive();
    }
}

} // namespace

namespace {

// The grids of a window whose columns are wider than the grid.
QStringList columnsPastTheirGrid(QWidget &window)
{
    QStringList wide;
    for (ui::DbGrid *grid : window.findChildren<ui::DbGrid *>()) {
        if (!grid->isVisibleTo(&window))
            continue;
        const int columns = grid->horizontalHeader()->length();
        if (columns > grid->viewport()->width())
            wide << QStringLiteral("%1: %2 > %3")
                        .arg(grid->objectName())
                        .arg(columns)
                        .arg(grid->viewport()->width());
    }
    return wide;
}

// The grids of a window show every column: the columns' whole width within the grid's.
QStringList widerThanTheirGrid(QWidget &window)
{
    // A window as wide as the screen allows has nothing more to give (a small test screen).
    const QScreen *screen = window.window()->screen();
    if (screen && window.window()->width() >= screen->availableGeometry().width() - 40)
        return {};
    return columnsPastTheirGrid(window);
}

class DemoWindowsOpen : public DemoWindows
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::mainWindow());
        ui::mainWindow()->resize(1280, 800);
        ui::mainWindow()->show();
        mainWindowReady();
    }

    // The modal window of a command, looked at and acted on, then closed.
    static void modal(const char *handler, const std::function<void(QDialog &)> &check)
    {
        SCOPED_TRACE(handler);
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &window) {
            QCoreApplication::processEvents();
            check(window);
            look(window, handler);
        });
        shell::mainCommands()->run(QString::fromLatin1(handler));
        EXPECT_GE(script.requests().size(), 1u);
        Main1->Desactive();
    }

    // The window a command shows in the frame.
    static QMdiSubWindow *framed(const char *handler)
    {
        ui::ScriptedInteraction script;
        shell::mainCommands()->run(QString::fromLatin1(handler));
        QCoreApplication::processEvents();
        return ui::mainWindow()->mdiArea()->activeSubWindow();
    }

    static int subject() { return int(Data1->matieres.field(u("NumMat")).asInteger()); }
};

TEST_F(DemoWindowsOpen, TheOvertimeWindowOpensAsItReopensWithEveryColumn)
{
    QMdiSubWindow *frame = framed("RGF02Click");
    ASSERT_TRUE(frame);
    const QSize first = frame->size();
    EXPECT_TRUE(widerThanTheirGrid(*frame->widget()).isEmpty())
        << widerThanTheirGrid(*frame->widget()).join('\n').toStdString();
    look(*frame->widget(), "RGF02Click");
    const QString folder = qEnvironmentVariable("VK_DEMO_WINDOWS");
    if (!folder.isEmpty())
        ui::mainWindow()->grab().save(folder + "/RGF02Click-frame.png");
    frame->close();
    Main1->Desactive();
    QMdiSubWindow *again = framed("RGF02Click");
    ASSERT_EQ(again, frame);
    EXPECT_EQ(again->size(), first);
    again->close();
    Main1->Desactive();
}

TEST_F(DemoWindowsOpen, TimetablePrintWindowsHaveTheirCaptionsAndAFirstSubject)
{
    modal("N1620Click", [](QDialog &window) {
        EXPECT_EQ(window.windowTitle(), u("التوقيت الأسبوعي - الأقسام"));
        EXPECT_TRUE(widerThanTheirGrid(window).isEmpty())
            << widerThanTheirGrid(window).join('\n').toStdString();
    });
    modal("N1610Click", [](QDialog &window) {
        EXPECT_EQ(window.windowTitle(), u("التوقيت الأسبوعي - الأساتذة"));
        EXPECT_NE(subject(), 0);
        // The teachers of that subject are listed.
        EXPECT_GT(Data1->Personnels.recordCount(), 0);
        EXPECT_TRUE(widerThanTheirGrid(window).isEmpty())
            << widerThanTheirGrid(window).join('\n').toStdString();
    });
    // The subject chooser of the teachers' list by subject.
    modal("N185Click", [](QDialog &) { EXPECT_NE(subject(), 0); });
}

TEST_F(DemoWindowsOpen, SubjectWindowsOpenOnTheFirstRealSubject)
{
    for (const char *handler : {"Fichier1208Click", "Fichier02Click"}) {
        SCOPED_TRACE(handler);
        Main1->Desactive();
        Data1->matieres.first();
        ASSERT_EQ(subject(), 0);
        QMdiSubWindow *frame = framed(handler);
        ASSERT_TRUE(frame);
        EXPECT_NE(subject(), 0);
        EXPECT_FALSE(Data1->matieres.field(u("NomAr")).asString().isEmpty());
        look(*frame->widget(), handler);
        frame->close();
        Main1->Desactive();
    }
}

TEST_F(DemoWindowsOpen, PreviousYearsShowTheirSubjectsWhole)
{
    modal("bem01Click", [](QDialog &window) {
        EXPECT_TRUE(widerThanTheirGrid(window).isEmpty())
            << widerThanTheirGrid(window).join('\n').toStdString();
    });
}

// "تحضير" finds every fourth-year's third-year averages: last year's, or the year before's for a
// repeater of the fourth year.
TEST_F(DemoWindowsOpen, PreviousYearsFindTheFourthYearsThirdYearAverages)
{
    modal("bem01Click", [](QDialog &window) {
        auto &w = dynamic_cast<TPNotes21 &>(window);
        // What the fetch writes goes back at the end, for the documents printed after.
        db::Transaction keep(Data1->Data);
        w.ToolButton1->click();
        // Read on the window's own connection, inside the transaction.
        const auto count = [](const char *sql) {
            return Data1->Data.scalar(QString::fromUtf8(sql)).toInt();
        };
        const int pupils = count("select count(*) from Notes where Niv = 4");
        ASSERT_GT(pupils, 250);
        EXPECT_EQ(count("select count(*) from Notes where Niv = 4 and M3am > 0"), pupils);
        const int lines = count("select count(*) from Note_Lig where Niv = 4");
        EXPECT_GT(count("select count(*) from Note_Lig where Niv = 4 and M3am > 0"),
                  lines * 9 / 10);
        // The window shows them: the pupil's own and his subjects'.
        EXPECT_FALSE(w.DBEdit1->text().isEmpty());
        EXPECT_FALSE(w.DBGrid3->cellText(0, 1).isEmpty());
        look(window, "bem01Click-fetched");
    });
}

TEST_F(DemoWindowsOpen, LastYearsLeaversShowTheirCodesAndClasses)
{
    modal("Scol07Click", [](QDialog &window) {
        auto &w = dynamic_cast<TSortie71 &>(window);
        EXPECT_EQ(window.windowTitle(), u("خروج التلميذ السنة 6 أساسي - شهادة النجاح -"));
        const int rows = w.DBGrid1->model()->rowCount();
        ASSERT_GT(rows, 0);
        for (int r = 0; r < rows; ++r) {
            EXPECT_FALSE(w.DBGrid1->cellText(r, 0).isEmpty()) << r;
            EXPECT_TRUE(w.DBGrid1->cellText(r, 3).startsWith(u("1"))) << r;
        }
        // The exit panel shows the list's current record: its level and its class.
        EXPECT_FALSE(w.Niv->currentText().isEmpty());
        EXPECT_EQ(w.NumClass->currentText(), Data1->Sortie7.field(u("Class")).asString());
        EXPECT_TRUE(widerThanTheirGrid(window).isEmpty())
            << widerThanTheirGrid(window).join('\n').toStdString();
    });
}

// The minutes window on a 1280 x 800 screen shows both members of each row of its list whole.
TEST_F(DemoWindowsOpen, TheMinutesWindowShowsItsMembersWhole)
{
    modal("bem5Click", [](QDialog &window) {
        // Opened, its list shows a council's rows.
        auto *grid = window.findChild<ui::DbGrid *>();
        ASSERT_TRUE(grid);
        EXPECT_GE(grid->viewport()->height(), 7 * grid->verticalHeader()->defaultSectionSize());
        window.resize(1240, 740);
        if (QLayout *layout = window.layout())
            layout->activate();
        QCoreApplication::processEvents();
        EXPECT_LE(window.height(), 740);
        EXPECT_TRUE(columnsPastTheirGrid(window).isEmpty())
            << columnsPastTheirGrid(window).join('\n').toStdString();
    });
}

// The scales, the clerks and the council members of the demo school fill their windows.
TEST_F(DemoWindowsOpen, ScaleAndListWindowsOpenFilled)
{
    const auto filled = [](QDialog &window) {
        int rows = 0;
        for (ui::DbGrid *grid : window.findChildren<ui::DbGrid *>())
            rows += grid->model()->rowCount();
        int figures = 0;
        for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
            bool number = false;
            if (edit->text().toDouble(&number) > 0 && number)
                ++figures;
        }
        EXPECT_GT(rows + figures, 0) << window.objectName().toStdString();
    };
    for (const char *handler : {"Fichier1209Click", "Fichier1210Click", "Fichier1211Click",
                                "Fichier1212Click", "Fichier1213Click", "bem5Click"})
        modal(handler, filled);
    EXPECT_EQ(count("select count(*) from bar_ech"), 12);
    EXPECT_EQ(count("select count(*) from Bar_Note where Apass_De < Apass_A "
                    "and Apass_A < Pass_De and Pass_A < Bien_De and Bien_A < Trebien_De "
                    "and Trebien_A < Excelent_De and Excelent_A <= 20"),
              12);
    EXPECT_EQ(count("select count(*) from AlocBar where Ponc + Form + Inov = 40"), 3);
    EXPECT_EQ(count("select count(*) from BoujBar"), 1);
    EXPECT_GE(count("select count(*) from charges"), 2);
    // Council members are teachers of the fourth year, none twice.
    EXPECT_GE(count("select count(*) from PvAdmiss"), 3);
    EXPECT_EQ(count("select count(*) from PvAdmiss v where not exists (select 1 from Affect a "
                    "where a.NumProf = v.Mat1 and a.Niv = 4)"),
              0);
}

// The orientation window opens whole on a 1280 x 800 office screen: within the room the screen
// leaves a window, every column of the pupil grid and every class shown without scrolling.
TEST_F(DemoWindowsOpen, TheOrientationWindowFitsAnOfficeScreen)
{
    modal("bem04Click", [](QDialog &window) {
        // The screen, and the room the program leaves a window on it for its frame and the
        // task bar.
        EXPECT_LE(window.frameGeometry().width(), 1280);
        EXPECT_LE(window.frameGeometry().height(), 800);
        EXPECT_LE(window.width(), 1240);
        EXPECT_LE(window.height(), 740);
        EXPECT_TRUE(columnsPastTheirGrid(window).isEmpty())
            << columnsPastTheirGrid(window).join('\n').toStdString();
        auto *classes = window.findChild<ui::DbGrid *>(u("DBGrid2"));
        ASSERT_TRUE(classes);
        EXPECT_EQ(classes->model()->rowCount(),
                  count("select count(*) from Classes where Niv = 4"));
        EXPECT_LE(classes->verticalHeader()->length(), classes->viewport()->height());
        // The fourth year alone, the main window painted meanwhile (the first command of the
        // program is this one when the test runs alone).
        QCoreApplication::processEvents();
        auto *levels = window.findChild<ui::DbGrid *>(u("DBGrid1"));
        ASSERT_TRUE(levels);
        ASSERT_EQ(levels->model()->rowCount(), 1);
        EXPECT_EQ(levels->cellText(0, 0), u("4 متوسط"));
    });
}

} // namespace
