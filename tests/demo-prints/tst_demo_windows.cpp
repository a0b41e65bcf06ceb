// The windows of the demo school: every grid heading as wide as its caption and every column
// as wide as the texts it shows, and a picture of each (VK_DEMO_WINDOWS=<folder>).
#include "tests/demo-prints/DemoPrintsTest.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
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
