// The admissions and departures windows' shared register: period views, editing, prints.
#include "pupils/MoveWindow.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "platform/ui/RowCancel.h"
#include "pupils/Cems1.h"
#include "pupils/DgEntr1.h"
#include "pupils/Movements.h"
#include "pupils/Rech1.h"
#include "shell/Main1_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Insert counts as editing too, since a new row not yet posted already takes field values.
bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

} // namespace

// Makes no widgets. addPeriodViews and addEditButtons have to run before the handlers below, which
// use the label and buttons without testing for null.
MoveWindow::MoveWindow(const Register &r, QWidget *parent)
    : ui::Form(parent)
    , m_register(r)
{
}

void MoveWindow::addPeriodViews(QWidget *column, QVBoxLayout *layout)
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(s("المجموع :"), column));
    TotalLabel = new QLabel(column);
    TotalLabel->setObjectName(s("TotalLabel"));
    top->addWidget(TotalLabel);
    top->addStretch();
    layout->addLayout(top);
    // One under the other: side by side they would widen the list past its key columns.
    auto *periods = new QVBoxLayout;
    // The three radio buttons share one parent, so Qt keeps a single one checked, which
    // applyPeriod relies on.
    RadioAll = new QRadioButton(s("كل التلاميذ"), column);
    RadioAll->setObjectName(s("RadioAll"));
    RadioBefore = new QRadioButton(s("قبل 1 أكتوبر"), column);
    RadioBefore->setObjectName(s("RadioBefore"));
    RadioAfter = new QRadioButton(s("بعد 1 أكتوبر"), column);
    RadioAfter->setObjectName(s("RadioAfter"));
    // Checking a button in code emits no clicked signal, so no filter is set yet; that waits for a
    // click or for showPeriodOfMonth.
    RadioAll->setChecked(true);
    for (QRadioButton *r : {RadioAll, RadioBefore, RadioAfter})
        periods->addWidget(r);
    layout->addLayout(periods);
    connect(RadioAll, &QRadioButton::clicked, this, ui::guard([this] { RadioAllClick(); }, this));
    connect(RadioBefore, &QRadioButton::clicked, this,
            ui::guard([this] { RadioBeforeClick(); }, this));
    connect(RadioAfter, &QRadioButton::clicked, this,
            ui::guard([this] { RadioAfterClick(); }, this));
}

void MoveWindow::addEditButtons(QWidget *parent, QHBoxLayout *buttons, const char *postCaption,
                                const char *cancelCaption)
{
    // b refers to the member pointer itself, so each call also fills the member that
    // enableEditButtons uses later.
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), parent);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b);
    };
    button(NewBtn, "NewBtn", "جـديـــد");
    button(EditBtn, "EditBtn", "تغـــيير");
    button(DeleteBtn, "DeleteBtn", "حــــذف");
    button(PostBtn, "PostBtn", postCaption);
    button(CancelBtn, "CancelBtn", cancelCaption);
    setDefaultButton(PostBtn);
    setCancelButton(CancelBtn);
    connect(NewBtn, &QPushButton::clicked, this, ui::guard([this] { NewClick(); }, this));
    connect(EditBtn, &QPushButton::clicked, this, ui::guard([this] { EditClick(); }, this));
    connect(DeleteBtn, &QPushButton::clicked, this, ui::guard([this] { DeleteClick(); }, this));
    connect(PostBtn, &QPushButton::clicked, this, ui::guard([this] { PostClick(); }, this));
    connect(CancelBtn, &QPushButton::clicked, this, ui::guard([this] { CancelClick(); }, this));
    ui::setRowCancel(CancelBtn, m_register.rows);
}

// Reads the current Societe record, so that table must be open and hold a row; applyPeriod checks
// this before asking.
int MoveWindow::schoolYear() const
{
    return int(Data1->Societe.field(s("Ann1")).asInteger());
}

void MoveWindow::showPeriodOfMonth()
{
    db::Table &rows = m_register.rows;
    // Prepared anew (its command run again after a minimise or a close), the window stays on
    // the row it showed, a row just stored included, as the pupil file stays on its pupil;
    // on the first row when the month's view leaves that row out.
    const QString rowField = s(m_register.rowField);
    // Read before the filter changes, since a new filter may move the current row. A table that is
    // closed, empty or being edited gives a null value, and then no row is looked for afterwards.
    const QVariant shown = rows.isActive() && !rows.isEmpty() && !rows.isEditing()
                               ? rows.field(rowField).value()
                               : QVariant();
    if (!rows.isActive())
        rows.open();
    if (shell::beforeOctober(shell::today().month())) {
        // The button is checked first because applyPeriod reads the buttons to choose the filter,
        // and the handler is called by hand because setChecked emits no clicked signal.
        RadioBefore->setChecked(true);
        RadioBeforeClick();
    } else {
        RadioAfter->setChecked(true);
        RadioAfterClick();
    }
    if (!shown.isNull() && !rows.locate(rowField, shown))
        rows.first();
}

void MoveWindow::watchRegister()
{
    TData1 &d = *Data1;
    ui::SharedView &view = sharedView();
    view.forget();
    view.watch(d.Divs, s("Niv"));
    view.watch(d.classes, s("Niv;NumClass"));
    view.watch(d.eleves, s("Mat"));
    // the level lists' rows (the exam averages keep the fourth year alone)
    view.watch(d.Divs2, s("Niv"));
    view.watch(m_register.rows);
    // A row typed in and left for another window is stored as the post button stores it.
    ui::setOwnSave(*this, m_register.rows, [this] { PostClick(); });
}

void MoveWindow::formActivate()
{
    if (!Data1)
        return;
    if (viewRestored())
        rowsRestored();
    // Counted after rowsRestored, so that the label shows the rows as they stand once the view is
    // back.
    if (m_register.rows.isActive())
        showCount();
}

// A closed table counts as 0, so the label can be refreshed before the register is opened.
int MoveWindow::count() const
{
    const db::Table &rows = m_register.rows;
    return rows.isActive() ? rows.recordCount() : 0;
}

// Clears the filter text as well as the switch, so turning filtering on later does not bring an
// old condition back. A closed table is left untouched.
void MoveWindow::showWhole(db::Table &rows)
{
    if (rows.isActive()) {
        rows.setFilter(QString());
        rows.setFiltered(false);
    }
}

void MoveWindow::showCount()
{
    TotalLabel->setText(QString::number(count()));
}

// The checked button alone decides the view. If a dated view is chosen without a school year, no
// branch applies and the present filter stays; the count is refreshed in every case.
void MoveWindow::applyPeriod()
{
    db::Table &rows = m_register.rows;
    // The dated views need the school year.
    const bool dated = Data1->Societe.isActive() && !Data1->Societe.isEmpty();
    if (RadioBefore->isChecked() && dated) {
        // The text is set before filtering is switched on, so a former condition is not applied in
        // between.
        rows.setFilter(moves::beforeCutFilter(s(m_register.dateField), schoolYear()));
        rows.setFiltered(true);
    } else if (RadioAfter->isChecked() && dated) {
        rows.setFilter(moves::afterCutFilter(s(m_register.dateField), schoolYear()));
        rows.setFiltered(true);
    } else if (RadioAll->isChecked()) {
        rows.setFiltered(false);
        rows.setFilter(QString());
    }
    showCount();
}

void MoveWindow::RadioAllClick()
{
    applyPeriod();
}

void MoveWindow::RadioBeforeClick()
{
    applyPeriod();
}

void MoveWindow::RadioAfterClick()
{
    applyPeriod();
}

// On true the new row is left unposted, for PostClick or CancelClick to finish. A dialog that is
// not accepted returns false before anything is inserted.
bool MoveWindow::insertNumbered(ui::DbEdit *number, const std::function<void(int kind)> &fill)
{
    db::Table &rows = m_register.rows;
    // The highest number whatever the view shows.
    const qint64 last =
        moves::highest(Data1->Data, s(m_register.table), s(m_register.numberField));
    const int ann1 = schoolYear();
    // With 57 as the highest stored number, the dialog is given 58.
    TDgEntr1 dialog(last + 1, moves::onOrAfterCut(shell::today(), ann1), this);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return false;
    rows.insert();
    // Has to run before the date is read below, so that a date set by fill decides whether the
    // number can be typed.
    fill(dialog.kind());
    number->setFieldReadOnly(
        !moves::onOrAfterCut(rows.field(s(m_register.dateField)).asDate(), ann1));
    // Comes after fill, so the number from the dialog replaces one that fill may have set.
    // Otherwise the number stays as it is.
    if (dialog.isAfter())
        rows.field(s(m_register.numberField)).setAsString(dialog.numberText());
    return true;
}

void MoveWindow::EditClick()
{
    m_register.rows.edit();
}

void MoveWindow::DeleteClick()
{
    moves::deleteRecord(m_register.rows, s(m_register.numberField), m_register.refuseFinal,
                        this);
    showCount();
}

void MoveWindow::PostClick()
{
    // The notice must come before the post, while the row can still take a value waiting in an
    // edit control.
    m_register.source.notifyUpdateData();
    m_register.rows.post();
    showCount();
}

void MoveWindow::CancelClick()
{
    m_register.rows.cancel();
    showCount();
}

// The grid is off during an edit, so a click on another row cannot leave the one being typed in.
void MoveWindow::enableEditButtons(bool browsing)
{
    DBGrid1->setEnabled(browsing);
    for (QPushButton *b : {NewBtn, EditBtn, DeleteBtn})
        b->setEnabled(browsing);
    for (QPushButton *b : {PostBtn, CancelBtn})
        b->setEnabled(!browsing);
}

// Applies the same rule as insertNumbered to the current row: the number can be typed only when
// the row's date is on or after the cut. The result holds for that row and date alone.
void MoveWindow::lockNumber(ui::DbEdit *number)
{
    number->setFieldReadOnly(!moves::onOrAfterCut(
        m_register.rows.field(s(m_register.dateField)).asDate(), schoolYear()));
}

bool MoveWindow::locateChosenPupil()
{
    TRech1 search(this);
    if (search.showModal() != ui::ModalResult::Ok)
        return false;
    db::Table &chosen = search.pupils();
    if (chosen.isEmpty())
        return false;
    // Done while the dialog still exists, because chosen refers to a table obtained from it.
    return locatePupil(chosen);
}

bool MoveWindow::locatePupil(db::Dataset &row)
{
    TData1 &d = *Data1;
    // The three values are copied out before the first locate, so moving the tables cannot change
    // what is searched for, even if row is one of them.
    const QVariant niv = row.field(s("Niv")).value();
    const QVariant numClass = row.field(s("NumClass")).value();
    const QVariant mat = row.field(s("Mat")).value();
    // Goes from level to class to pupil and stops at the first failure. If the class is missing,
    // eleves is not searched, but Divs has already moved.
    return d.Divs.locate(s("Niv"), niv) && d.classes.locate(s("Niv;NumClass"), {niv, numClass})
           && d.eleves.locate(s("Niv;NumClass;Mat"), {niv, numClass, mat});
}

bool MoveWindow::locatePupilOrSay(db::Dataset &row, const QString &notDone)
{
    if (locatePupil(row))
        return true;
    const QString mat = row.field(s("Mat")).asString();
    // An empty Mat gets its own wording, as there is no code to quote.
    ui::interaction().error(
        notDone + (mat.isEmpty() ? s(": لا رمز له في هذا السجل")
                                 : s(": لا يوجد تلميذ رمزه «%1» في قسمه").arg(mat)),
        this);
    return false;
}

// Has three outcomes: the same change is already in the other register and nothing is asked, the
// user agrees and a row is added, or the user declines and none is. The closing message appears in
// all three unless storing fails.
void MoveWindow::offerMirror(const Mirror &other, const QVariant &mat, const QDate &day,
                             const std::function<void(db::Dataset &row)> &fill)
{
    const QString changed = s("تم تغيير نظام  التلميذ بنجاح");
    db::Database &school = Data1->Data;
    // Names come from the code, never from the user.
    const QString sameChange =
        s("select count(*) from \"%1\" where Mat=:m and \"%2\"=:d and Sys0=1")
            .arg(s(other.table), s(other.dateField));
    // The day is bound as ISO text such as 2024-10-05, so it matches dates stored in that form.
    const QVariantMap same{{s("m"), mat}, {s("d"), day.toString(Qt::ISODate)}};
    if (school.scalar(sameChange, same).toInt() > 0) {
        ui::interaction().information(changed, this);
        return;
    }
    if (ui::interaction().confirm(s(other.question), this)) {
        db::Table &rows = other.rows;
        if (!rows.isActive())
            rows.open();
        // Taken before the insert and used twice: with 41 as the highest number, 42 goes into the
        // row and is announced once the post has succeeded. For a day before the cut, the number
        // stays as fill left it and none is announced.
        const qint64 last = moves::highest(school, s(other.table), s(other.numberField));
        const bool after = moves::onOrAfterCut(day, schoolYear());
        rows.insert();
        try {
            fill(rows);
            if (after)
                rows.field(s(other.numberField)).setValue(last + 1);
            rows.field(s("Valid")).setValue(true);
            rows.post();
        } catch (...) {
            // Not shown by this window, the row would be left where nothing stores or drops it.
            rows.cancel();
            // Passing the error on also skips the success message below, which would be untrue for
            // a row that was not stored.
            throw;
        }
        if (after)
            ui::interaction().information(s(other.numbered) + QString::number(last + 1), this);
    }
    ui::interaction().information(changed, this);
}

void MoveWindow::SchoolPickerClick()
{
    db::Table &rows = m_register.rows;
    const QString field = s(m_register.schoolField);
    const QVariant current = rows.isEmpty() ? QVariant() : rows.field(field).value();
    const auto chosen = pickMiddleSchool(current, this);
    // Leaves before the edit call, so a picker closed without a choice does not put the row into
    // editing.
    if (!chosen)
        return;
    // A row already being inserted or edited carries on in its state. The school is only set in
    // the row; storing it is left to PostClick.
    if (!editing(rows))
        rows.edit();
    rows.field(field).setValue(*chosen);
}

// Narrows the register to its current row while run prints, then brings back the period view and
// that row. An empty register prints nothing.
void MoveWindow::printAlone(const std::function<void()> &run)
{
    db::Table &rows = m_register.rows;
    if (rows.isEmpty())
        return;
    const QString field = s(m_register.rowField);
    const qint64 row = rows.field(field).asInteger();
    // Set up before the filter is narrowed, so the view also comes back when run throws. The field
    // name and row number are captured by value, since the current row may differ by then.
    const auto back = db::quietGuard([this, field, row] {
        ui::runGuarded([&] {
            db::Table &r = m_register.rows;
            // Cleared first because applyPeriod leaves the filter alone when a dated view has no
            // school year, and the one-row filter would then remain. The row is located last,
            // within the restored view.
            r.setFilter(QString());
            r.setFiltered(false);
            applyPeriod();
            r.locate(field, row);
        });
    });
    // A row field named Num holding 12 gives the filter Num=12; the value is read as an integer,
    // so it needs no quotes.
    rows.setFilter(field + s("=") + QString::number(row));
    rows.setFiltered(true);
    run();
}

} // namespace pupils
