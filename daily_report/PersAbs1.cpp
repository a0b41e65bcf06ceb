/*
 * Shows a list of staff beside the absences and late arrivals, and lets the user add, change or
 * delete these. The datasets belong to Data1, which must exist before the form is built; the form
 * itself only binds grids to them. One form serves both teachers and assistants: prepare switches
 * the filter, the order and one column before the form is shown. The buttons and double clicks
 * pass the work to the shared staff functions, and the event filter ties the search box to the
 * list.
 */
#include "daily_report/PersAbs1.h"

#include "daily_report/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRoom.h"
#include "staff/AbsenceEntry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily_report {

TPersAbs1 *PersAbs1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

ui::GridColumn col(const char *field, const char *title, int width = 0)
{
    return ui::GridColumn{QString::fromUtf8(field), QString::fromUtf8(title), width};
}

// The eight fields C1 to C8, titled 1 to 8 until the constructor finds hour labels to put in their
// place.
QList<ui::GridColumn> hourColumns()
{
    QList<ui::GridColumn> hours;
    for (int k = 1; k <= 8; ++k)
        hours << ui::GridColumn{u("C") + QString::number(k), QString::number(k), 64};
    return hours;
}

// The columns are set before the rows come: a grid bound first lays out every field of its
// dataset, which the start would wait for.
ui::DbGrid *readOnlyGrid(db::DataSource *source, const char *name, QWidget *parent,
                         const QList<ui::GridColumn> &columns)
{
    auto *grid = new ui::DbGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    grid->setReadOnly(true);
    grid->setColumns(columns);
    grid->setDataSource(source);
    return grid;
}

} // namespace

TPersAbs1::TPersAbs1(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(u("TPersAbs1"));
    setWindowTitle(u("الغيابات و التأخرات"));
    // 1100 x 640 at most, cut down in either direction where the screen has less room.
    resize(QSize(1100, 640).boundedTo(ui::screenRoom(*this)));
    setKeepsPlace(true);

    auto *layout = new QHBoxLayout(this);
    auto *side = new QVBoxLayout;
    layout->addLayout(side, 2);
    // The fifth column, index 4, is rewritten by prepare for each kind of staff, so it has to keep
    // its place.
    DBGrid1 = readOnlyGrid(&d.S_Personnels, "DBGrid1", this,
                           {col("Mat", "الرمز", 45), col("Nom", "اللقب", 95),
                            col("Prenom", "الإسم", 85), col("DateNet", "تاريخ الإزدياد", 80),
                            col("Matiere", "المادة المدرسة", 110)});
    DBGrid1->installEventFilter(this);
    addColorTarget(DBGrid1);
    side->addWidget(DBGrid1, 1);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u("بحث أبجدي :"), this));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(u("Edit1"));
    Edit1->installEventFilter(this);
    searchRow->addWidget(Edit1, 1);
    side->addLayout(searchRow);
    // textEdited comes only from the user's typing, not from clear or setText. Emptying the box
    // therefore starts no search, and eventFilter has to call search itself after it sets the
    // text.
    connect(Edit1, &QLineEdit::textEdited, this,
            ui::guard([this](const QString &text) { search(text); }, this));
    // The photo box stays empty: the photos are the main program's.
    Image1 = new ui::ImageBox(this);
    Image1->setObjectName(u("Image1"));
    Image1->setFixedSize(110, 130);
    side->addWidget(Image1, 0, Qt::AlignHCenter);

    auto *pages = new QVBoxLayout;
    layout->addLayout(pages, 5);
    // Builds one row of new, change and delete buttons under a grid. Captions and actions are
    // matched by position, and so are the object names: AbsButton1 adds, AbsButton2 changes,
    // AbsButton3 deletes.
    const auto buttons = [this, pages](const char *prefix, std::function<void()> add,
                                       std::function<void()> change,
                                       std::function<void()> remove) {
        auto *row = new QHBoxLayout;
        const char *captions[] = {"جـديـــد", "تغـــيير", "حــــذف"};
        std::function<void()> runs[] = {std::move(add), std::move(change), std::move(remove)};
        for (int i = 0; i < 3; ++i) {
            auto *button = new QPushButton(u(captions[i]), this);
            button->setObjectName(QString::fromLatin1(prefix) + QString::number(i + 1));
            addColorTarget(button);
            connect(button, &QPushButton::clicked, this, ui::guard(runs[i], this));
            row->addWidget(button);
        }
        row->addStretch(1);
        pages->addLayout(row);
    };

    // Three columns stand before the hours here and in the lateness grid. The loop that sets the
    // hour titles counts on this, so a column added in front would shift them.
    DBGrid2 = readOnlyGrid(&d.S_Absences, "DBGrid2", this,
                           QList<ui::GridColumn>{col("Debut", "التاريخ من", 80),
                                                 col("Fin", "التاريخ إلى", 80),
                                                 col("Dure", "المدة", 40)}
                               + hourColumns()
                               + QList<ui::GridColumn>{col("Type", "نوع الغياب", 80)});
    addColorTarget(DBGrid2);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { absenceChange(); }, this));
    pages->addWidget(new QLabel(u("الغيابات"), this));
    pages->addWidget(DBGrid2, 1);
    buttons("AbsButton", [this] { absenceNew(); }, [this] { absenceChange(); },
            [this] { absenceDelete(); });

    DBGrid3 = readOnlyGrid(&d.S_Retards, "DBGrid3", this,
                           QList<ui::GridColumn>{col("DRetard", "التاريخ", 80),
                                                 col("Dure", "المدة", 40), col("Unit", " ", 30)}
                               + hourColumns());
    addColorTarget(DBGrid3);
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { latenessChange(); }, this));
    pages->addWidget(new QLabel(u("التأخرات"), this));
    pages->addWidget(DBGrid3, 1);
    buttons("RdtButton", [this] { latenessNew(); }, [this] { latenessChange(); },
            [this] { latenessDelete(); });

    Close = new QPushButton(u("         إغــــــــــــــــــــلاق          (Esc)"), this);
    Close->setObjectName(u("Close"));
    addColorTarget(Close);
    // The button has no action of its own; its modal result is what ends the form.
    connectButton(Close, [] {}, ui::ModalResult::Cancel);
    pages->addWidget(Close, 0, Qt::AlignLeft);

    // The hour labels head the class columns of both grids.
    if (d.Prefers.isActive() && !d.Prefers.isEmpty()) {
        // H1 goes to column 3, which shows C1, and H8 to column 10, which shows C8. When Prefers
        // is closed or empty the plain numbers remain.
        for (ui::DbGrid *grid : {DBGrid2, DBGrid3}) {
            for (int k = 0; k < 8; ++k) {
                grid->column(3 + k).title =
                    d.Prefers.field(u("H") + QString::number(k + 1)).asString();
            }
            grid->updateColumns();
        }
    }
    // If the first table fails to open, the second is not tried here; formActivate later checks
    // each of them separately.
    ui::runGuarded([&d] {
        d.Absences.open();
        d.Retards.open();
    }, this);
}

// Sets everything that depends on the kind of staff, in both branches, because the form may have
// been used for the other kind before. The assistants are the rows of Nature 2 with Profess from
// 11 to 13, so 12 is listed and 14 is not.
void TPersAbs1::prepare(Staff staff)
{
    TData1 &d = *Data1;
    ui::GridColumn &fifth = DBGrid1->column(4);
    if (staff == Teachers) {
        d.Personnels.setFilter(u("Nature=1"));
        d.Personnels.setIndexFieldNames(u("NumMat;NCL"));
        fifth.title = u("المادة المدرسة");
        fifth.fieldName = u("Matiere");
    } else {
        d.Personnels.setFilter(u("Nature=2 and Profess>=11 and Profess<=13"));
        d.Personnels.setIndexFieldNames(u("Profess;Nature;Mat"));
        fifth.title = u("الوظيفة");
        fifth.fieldName = u("Fonc");
    }
    // The title and field were changed through a reference into the grid's columns, so the grid
    // has to be told to take them up.
    DBGrid1->updateColumns();
    // Opened only after the filter and index are set, so the first opening already uses them. A
    // table already open just moves to its first row.
    if (!d.Personnels.isActive())
        d.Personnels.open();
    d.Personnels.first();
}

void TPersAbs1::showFor(Staff staff)
{
    prepare(staff);
    showModal();
}

// Opens whichever of the two detail tables is closed, but only while the staff list is open.
void TPersAbs1::formActivate()
{
    TData1 &d = *Data1;
    if (d.Personnels.isActive()) {
        if (!d.Absences.isActive())
            d.Absences.open();
        if (!d.Retards.isActive())
            d.Retards.open();
    }
}

// Goes to a name that begins with the text, so "Be" is enough to reach "Benali". An empty text
// leaves the list on its current row.
void TPersAbs1::search(const QString &text)
{
    if (text.isEmpty())
        return;
    Data1->Personnels.locate(u("Nom"), text, db::LocateOption::PartialKey);
}

// The flag true asks for a new entry; absenceChange passes false with the same sources. The
// lateness pair works the same way.
void TPersAbs1::absenceNew()
{
    staff::enterAbsence(Data1->absenceSources(), true, this, Data1->today());
}

void TPersAbs1::absenceChange()
{
    staff::enterAbsence(Data1->absenceSources(), false, this, Data1->today());
}

void TPersAbs1::absenceDelete()
{
    staff::deleteAbsence(Data1->Absences, this);
}

void TPersAbs1::latenessNew()
{
    staff::enterLateness(Data1->latenessSources(), true, this, Data1->today());
}

void TPersAbs1::latenessChange()
{
    staff::enterLateness(Data1->latenessSources(), false, this, Data1->today());
}

void TPersAbs1::latenessDelete()
{
    staff::deleteLateness(Data1->Retards, this);
}

// Returns true for the keys it has dealt with, so that the widget does not handle them a second
// time. Everything else, the loss of focus included, goes on to the base class.
bool TPersAbs1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        Edit1->clear();
    } else if (watched == Edit1 && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down) {
        // Leaving the box sends it a FocusOut, which empties it through the branch above. The row
        // found stays current, and the list then moves one further down.
        DBGrid1->setFocus();
        ui::runGuarded([] { Data1->Personnels.next(); }, this);
        return true;
    } else if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        // A letter typed in the list goes on into the search box.
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Arrows give no text, and Enter or Backspace give a character that is not printable, so
        // the list keeps them, as it keeps Ctrl shortcuts.
        if (!text.isEmpty() && text.at(0).isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            Edit1->setFocus();
            // The key was sent to the list, so its letter is added by hand. The letters that
            // follow reach the box directly, since it now has the focus.
            Edit1->setText(Edit1->text() + text);
            ui::runGuarded([this] { search(Edit1->text()); }, this);
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace daily_report
