/*
 * Builds the controls that several statistics dialogs have in common and hands them back for the
 * dialog to lay out. The radio buttons and edits are returned through the caller's arrays, and
 * checkedPeriod later reads the same array of radios. Each control is created under a parent
 * widget, which owns it as usual in Qt.
 */
#include "grades/StatisticsControls.h"

#include "data/Data1.h"
#include "grades/HonoursControls.h"
#include "grades/SubjectAverages.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace grades::statistics {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QGroupBox *periodGroup(QWidget *parent, QRadioButton *(&periods)[4])
{
    auto *box = new QGroupBox(u(" الفصل "), parent);
    box->setObjectName(u("Periode"));
    auto *layout = new QVBoxLayout(box);
    const char *const captions[] = {"الأول", "الثاني", "الثالث", "المعدل العام"};
    for (int i = 0; i < 4; ++i) {
        // Kept in a variable so that the pointer passed on stays valid during the call.
        const QByteArray name = QStringLiteral("Periode%1").arg(i + 1).toUtf8();
        periods[i] = honours::radio(name.constData(), captions[i], box);
        layout->addWidget(periods[i]);
    }
    // periodOfMonth gives 0 to 2, so the fourth choice, the general average, is never preselected.
    periods[averages::periodOfMonth(shell::today().month())]->setChecked(true);
    return box;
}

// The result counts from 0, as averages::suffix expects: 0 to 2 are the terms and 3 the general
// average. With nothing checked it is 0.
int checkedPeriod(QRadioButton *const (&periods)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (periods[i]->isChecked())
            return i;
    }
    return 0;
}

ui::DbGrid *listGrid(const char *name, db::DataSource *source, const char *field,
                     const char *title, QWidget *parent)
{
    auto *grid = new ui::DbGrid(source, parent);
    grid->setObjectName(u(name));
    grid->setColumns({{u(field), u(title), 110}});
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    grid->setReadOnly(true);
    return grid;
}

QGroupBox *thresholdsGroup(QWidget *parent, ui::DbEdit *(&edits)[3])
{
    auto *box = new QGroupBox(u(" مجال إحصاء المعدلات "), parent);
    box->setObjectName(u("Bornes"));
    auto *layout = new QHBoxLayout(box);
    // Each name serves both as the field the edit is bound to and as its object name.
    const char *const fields[] = {"Min", "Medium", "Max"};
    layout->addWidget(new QLabel(u("00"), box));
    layout->addWidget(new QLabel(u("<"), box));
    for (int i = 0; i < 3; ++i) {
        edits[i] = new ui::DbEdit(&Data1->S_Prefers, u(fields[i]), box);
        edits[i]->setObjectName(u(fields[i]));
        edits[i]->setMaximumWidth(60);
        layout->addWidget(edits[i]);
        layout->addWidget(new QLabel(i < 2 ? u(">=<") : u(">"), box));
    }
    layout->addWidget(new QLabel(u("20.00"), box));
    return box;
}

} // namespace grades::statistics
