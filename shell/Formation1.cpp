/*
 * Forms the classes of a level and registers the first-years, from buttons next to an editable
 * grid of class counts. Each level button goes through formLevel to shell::runClassFormation,
 * which stores pending edits, lets the formation module work on the database, refreshes the open
 * tables and reports. The final registration takes the same path without a progress bar. The two
 * shell functions use only the window and bar they are given, plus the shared data module, so
 * another window can call them too.
 */
#include "shell/Formation1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Interaction.h"
#include "shell/ClassFormation.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Whatever is being typed is stored before the formation reads the tables, and what it wrote
// is read again afterwards.
void postPending(TData1 &d)
{
    // Inactive tables are skipped, here and in readAgain, as the windows using them may not have
    // opened them.
    for (db::Table *set : {&d.Divs, &d.eleves, &d.Notes, &d.Note_Lig, &d.Eleves7}) {
        if (set->isActive())
            set->checkBrowseMode();
    }
}

void readAgain(TData1 &d)
{
    // Divs is stored by postPending but is not among the tables refreshed here.
    for (db::Table *set : {&d.eleves, &d.Notes, &d.Note_Lig, &d.Eleves7}) {
        if (set->isActive())
            set->refresh();
    }
}

void showDone(QWidget *window)
{
    ui::interaction().message(s("العملية تمت بنجاح"), ui::Icon::Confirmation, {ui::Button::Ok},
                              window);
}

} // namespace

TFormation1::TFormation1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Formation1"));
    setWindowTitle(s("إعادة تنضيم الأقسام"));
    setPosition(Position::MainFormCenter);
    // The data module must exist before this window is built: the grid binds to its Divs source.
    TData1 &d = *Data1;

    auto *layout = new QVBoxLayout(this);
    Panel1 = new QLabel(s("3 - إعادة تنضيم الأقسام"), this);
    Panel1->setObjectName(s("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFrameShape(QFrame::Panel);
    QFont heading = Panel1->font();
    heading.setBold(true);
    Panel1->setFont(heading);
    layout->addWidget(Panel1);

    auto *middle = new QHBoxLayout;
    auto *levels = new QVBoxLayout;
    SCButton2 = new QPushButton(s("إعادة تشكيل أقسام 4 متوسط"), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton1 = new QPushButton(s("إعادة تشكيل أقسام 3 متوسط"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton3 = new QPushButton(s("إعادة تشكيل أقسام 2 متوسط"), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton4 = new QPushButton(s("إعادة تشكيل أقسام 1 متوسط"), this);
    SCButton4->setObjectName(s("SCButton4"));
    // The button numbers do not follow the levels: SCButton2 is level 4, SCButton1 level 3,
    // SCButton3 level 2 and SCButton4 level 1. They are listed in the order shown, from level 4
    // down.
    for (QPushButton *b : {SCButton2, SCButton1, SCButton3, SCButton4}) {
        levels->addWidget(b);
        addColorTarget(b);
    }
    levels->addStretch();
    middle->addLayout(levels);

    // A class count still being typed in this grid counts for the next formation, because
    // postPending stores the Divs row first.
    DBGrid2 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Label"), s("المستوى"), 110}, {s("Div"), s("الأفواج"), 60}});
    addColorTarget(DBGrid2);
    middle->addWidget(DBGrid2, 1);
    layout->addLayout(middle);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    layout->addWidget(ProgressBar1);

    BT4 = new QPushButton(s("4 - التسجيل النهائي لأقسام السنة الأولى متوسط"), this);
    BT4->setObjectName(s("BT4"));
    BT6 = new QPushButton(s("غلـــــــــــــــق (Esc)"), this);
    BT6->setObjectName(s("BT6"));
    for (QPushButton *b : {BT4, BT6}) {
        layout->addWidget(b);
        addColorTarget(b);
    }

    connectButton(SCButton2, [this] { SCButton2Click(); });
    connectButton(SCButton1, [this] { SCButton1Click(); });
    connectButton(SCButton3, [this] { SCButton3Click(); });
    connectButton(SCButton4, [this] { SCButton4Click(); });
    connectButton(BT4, [this] { BT4Click(); });
    connectButton(BT6, [this] { BitBtn4Click(); });
    resize(460, 420);
}

void TFormation1::SCButton2Click()
{
    formLevel(4);
}

void TFormation1::SCButton1Click()
{
    formLevel(3);
}

void TFormation1::SCButton3Click()
{
    formLevel(2);
}

void TFormation1::SCButton4Click()
{
    formLevel(1);
}

void TFormation1::formLevel(int level)
{
    // The result is not needed here: the function has already told the user whether classes were
    // missing.
    shell::runClassFormation(this, ProgressBar1, level);
}

void TFormation1::BT4Click()
{
    shell::runFinalRegistration(this);
    // Reached only when the registration did not throw, so after a failure the button stays
    // enabled for another attempt.
    BT4->setEnabled(false);
}

void TFormation1::BitBtn4Click()
{
    close();
}

void TFormation1::formClose(CloseAction &action)
{
    // Data1 is tested because the window may be closed when the data module is already gone. A
    // class count left in edit is stored here.
    if (Data1 && Data1->Divs.isActive())
        Data1->Divs.checkBrowseMode();
    action = CloseAction::Free;
}

namespace shell {

bool runClassFormation(QWidget *window, QProgressBar *bar, int level)
{
    TData1 &d = *Data1;
    postPending(d);
    // A failure shows its error with the bar back at 0; the tables are as they were.
    const auto reset = db::quietGuard([bar] { bar->setValue(0); });
    formation::Progress progress;
    progress.start = [bar](int maximum) {
        bar->setRange(0, maximum);
        bar->setValue(0);
    };
    progress.advance = [bar](int step) {
        // QProgressBar ignores a value outside its range, so the sum is clamped: at 115 of 120 a
        // step of 10 gives 120 instead of leaving the bar at 115.
        bar->setValue(qBound(0, bar->value() + step, bar->maximum()));
    };
    const formation::Outcome outcome = formation::formLevel(d.Data, level, progress);
    // No classes were found for the level: the user is asked for their number, and the tables are
    // not read again.
    if (outcome.classes <= 0) {
        ui::interaction().message(s("يجب أولا إدخال عدد الأفواج"), ui::Icon::Warning,
                                  {ui::Button::Ok}, window);
        return false;
    }
    readAgain(d);
    showDone(window);
    return true;
}

void runFinalRegistration(QWidget *window)
{
    TData1 &d = *Data1;
    postPending(d);
    // The school's own row is stored too, because Ann2 is read from it just below and an edit in
    // progress has to be included.
    if (d.Societe.isActive())
        d.Societe.checkBrowseMode();
    formation::registerFirstYears(d.Data, int(d.Societe.field(s("Ann2")).asInteger()));
    readAgain(d);
    showDone(window);
}

} // namespace shell
