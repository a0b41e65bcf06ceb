// The dialogs over a record of part of a day: the eight hours, the part of the day, OK/Cancel.
#include "platform/ui/DayHoursForm.h"

#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns an index from 0 into a name counted from 1: hourField("H", 0) is "H1" and hourField("H",
// 7) is "H8".
QString hourField(const char *stem, int i)
{
    return QString::fromLatin1(stem) + QString::number(i + 1);
}

} // namespace

DayHoursForm::DayHoursForm(const char *name, const char *title, db::DataSource *row,
                           QWidget *parent)
    : Form(parent)
    , m_row(row)
{
    setObjectName(u(name));
    setWindowTitle(u(title));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
}

DayHoursForm::~DayHoursForm()
{
    // A dialog released without being closed still closes its timetable.
    try {
        // Does nothing when formClose has closed it already. An exception must not leave a
        // destructor, so a failing close is swallowed.
        closeTimetable();
    } catch (...) {
    }
}

void DayHoursForm::addHours(QVBoxLayout *layout, const Hours &hours)
{
    auto *box = hours.periods ? new QGroupBox(u("  فترة الغياب  "), this) : new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    if (hours.periods) {
        J = new QRadioButton(u("يوم كامل"), box);
        J->setObjectName(u("J"));
        m = new QRadioButton(u("الفترة الصباحية"), box);
        m->setObjectName(u("m"));
        s = new QRadioButton(u("الفترة المسائية"), box);
        s->setObjectName(u("s"));
        C = new QRadioButton(u("حصة أو حصص"), box);
        C->setObjectName(u("C"));
        // Ticked before the signals are connected: tickPeriod would otherwise run over hour boxes
        // not made yet.
        J->setChecked(true);
        // The position in this array is the period number given to periodClick.
        // selectPeriodQuietly uses the same order, so the two must change together.
        QRadioButton *radios[] = {J, m, s, C};
        for (int p = 0; p < 4; ++p) {
            grid->addWidget(radios[p], 0, p);
            // toggled also fires for the button being switched off; only the one switched on acts.
            connect(radios[p], &QRadioButton::toggled, this, guard([this, p](bool on) {
                        if (on)
                            periodClick(p);
                    }, this));
        }
    }
    // Two rows of four: the morning, then the afternoon.
    const int first = hours.periods ? 1 : 0;
    for (int i = 0; i < 8; ++i) {
        auto *hour = new QCheckBox(box);
        hour->setObjectName(hourField("h", i));
        if (hours.coloured) {
            QPalette palette = hour->palette();
            palette.setColor(QPalette::WindowText, i < 4 ? Qt::blue : Qt::red);
            hour->setPalette(palette);
        }
        // Room for a whole hour label before the labels come: a fixed dialog takes its size
        // when first shown, and the hours arrive with the options afterwards.
        hour->setText(QStringLiteral("00:00-00:00"));
        hour->setMinimumWidth(hour->sizeHint().width());
        hour->setText(QString());
        h[size_t(i)] = hour;
        c[size_t(i)] = new DbEdit(m_row, hourField("C", i), box);
        c[size_t(i)]->setObjectName(hourField("c", i));
        if (hours.labelWidth > 0)
            c[size_t(i)]->setMaximumWidth(hours.labelWidth);
        auto *cell = new QHBoxLayout;
        cell->addWidget(hour);
        cell->addWidget(c[size_t(i)], 1);
        // With the period buttons in row 0, index 5 goes to row 1 + 5 / 4 = 2, column 1.
        grid->addLayout(cell, first + i / 4, i % 4);
        // clicked, unlike toggled, is not emitted by setChecked, so hours ticked by the code do
        // not reach hourClick.
        connect(hour, &QCheckBox::clicked, this, guard([this, i] { hourClick(i + 1); }, this));
    }
    layout->addWidget(box);
}

void DayHoursForm::addButtons(QVBoxLayout *layout)
{
    auto *buttons = new QHBoxLayout;
    OK = new QPushButton(u("موافق (Entr)"), this);
    OK->setObjectName(u("OK"));
    Cancel = new QPushButton(u("إلغاء (Esc)"), this);
    Cancel->setObjectName(u("Cancel"));
    buttons->addStretch(1);
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    addColorTarget(OK);
    addColorTarget(Cancel);
    connectButton(OK, [this] { OKClick(); }, ModalResult::Ok);
    connectButton(Cancel, [] {}, ModalResult::Cancel);
}

// A further call adds its dates to those watched but replaces the rule, which is one for them all.
void DayHoursForm::watchDates(std::initializer_list<DbDateEdit *> dates,
                              std::function<void()> rule)
{
    for (DbDateEdit *date : dates) {
        date->installEventFilter(this);
        m_dates.append(date);
    }
    m_dateRule = std::move(rule);
}

bool DayHoursForm::eventFilter(QObject *watched, QEvent *event)
{
    // A date left because the dialog closes (Enter on OK, Esc) is no date left by the user: OK
    // has taken it already, and the row's timetable is closed.
    if (event->type() == QEvent::FocusOut && !m_closing) {
        for (DbDateEdit *date : m_dates) {
            if (watched != date)
                continue;
            // The date is written first: the rule reads it from the row.
            runGuarded([&] {
                // The filter runs before the edit's own focusOutEvent, so without this the rule
                // would read the earlier date. The result is not looked at: after a refusal the
                // rule still runs, on what the row holds.
                date->commit();
                if (m_dateRule)
                    m_dateRule();
            }, this);
        }
    }
    return Form::eventFilter(watched, event);
}

// Only remembers the arguments; the table is attached and opened by firstActivation. `masterAfter`
// is the source it gets back once closed.
void DayHoursForm::setTimetable(db::Table *timetable, db::DataSource *master,
                                db::DataSource *masterAfter, const QString &masterFields)
{
    m_timetable = timetable;
    m_master = master;
    m_masterAfter = masterAfter;
    m_masterFields = masterFields;
}

bool DayHoursForm::firstActivation()
{
    if (m_activated)
        return false;
    // Set before the opening, so if that fails closeTimetable still closes the table and hands its
    // master back. The master is attached first, so the table opens already bound to it.
    m_activated = true;
    if (m_timetable) {
        if (m_master)
            m_timetable->setMasterSource(m_master, m_masterFields);
        m_timetable->open();
    }
    return true;
}

void DayHoursForm::closeTimetable()
{
    // Only the timetable this dialog opened: one never activated leaves another's open.
    if (m_closed || !m_timetable || !m_activated)
        return;
    // Set first, so the second call, from the destructor after formClose, does nothing. The table
    // is closed before its master changes, so the switch is made on a closed table.
    m_closed = true;
    m_timetable->close();
    if (m_master)
        m_timetable->setMasterSource(m_masterAfter, m_masterFields);
}

void DayHoursForm::formClose(CloseAction &)
{
    m_closing = true;
    closeTimetable();
}

bool DayHoursForm::editing() const
{
    const db::Dataset *edited = m_row ? m_row->dataset() : nullptr;
    return edited && edited->isEditing();
}

// Needs a source with a dataset. storeHours checks editing() beforehand; clearUntickedLabels and
// storeLabels leave that to their caller.
db::Dataset &DayHoursForm::row() const
{
    return *m_row->dataset();
}

void DayHoursForm::setHourCaptions(db::Dataset *options)
{
    if (!options || !options->isActive() || options->isEmpty())
        return;
    for (int i = 0; i < 8; ++i) {
        QCheckBox *hour = h[size_t(i)];
        // H1 to H8 are read as label texts in the options, while the row's fields of the same
        // names are read as booleans.
        hour->setText(options->field(hourField("H", i)).asString());
        hour->setMinimumWidth(std::max(hour->minimumWidth(), hour->sizeHint().width()));
    }
    // A longer label than the room kept for one widens a dialog already fixed at its size.
    if (isVisible() && minimumSize() == maximumSize()) {
        // The layout is brought up to date first, so that sizeHint() counts the new labels. The
        // size only grows: 600 by 300 with a hint of 640 by 290 becomes 640 by 300.
        if (QLayout *own = layout())
            own->activate();
        setFixedSize(sizeHint().expandedTo(size()));
    }
}

void DayHoursForm::showStoredHours()
{
    db::Dataset *stored = m_row->dataset();
    if (!stored || !stored->isActive())
        return;
    for (int i = 0; i < 8; ++i)
        h[size_t(i)]->setChecked(stored->field(hourField("H", i)).asBoolean());
}

void DayHoursForm::storeHours()
{
    // Outside edit state the ticks change on screen only and nothing is written.
    if (!editing())
        return;
    for (int i = 0; i < 8; ++i)
        row().field(hourField("H", i)).setAsBoolean(h[size_t(i)]->isChecked());
}

void DayHoursForm::clearUntickedLabels()
{
    for (int i = 0; i < 8; ++i) {
        if (!h[size_t(i)]->isChecked())
            row().field(hourField("C", i)).clear();
    }
}

void DayHoursForm::storeLabels()
{
    for (int i = 0; i < 8; ++i) {
        const QString text = c[size_t(i)]->text();
        // Writes just the labels that differ, so a field with the same text is left untouched.
        if (row().field(hourField("C", i)).asString() != text)
            row().field(hourField("C", i)).setAsString(text);
    }
}

// Needs the period buttons, which addHours makes only when hours.periods is set. With none of the
// three ticked, the answer is the full day.
int DayHoursForm::checkedPeriod() const
{
    if (m->isChecked())
        return Morning;
    if (s->isChecked())
        return Afternoon;
    if (C->isChecked())
        return Lessons;
    return FullDay;
}

int DayHoursForm::storedPeriod() const
{
    int period = FullDay;
    if (db::Dataset *stored = m_row->dataset(); stored && stored->isActive())
        period = int(stored->field(u("TP")).asInteger());
    // A stored number outside the known periods counts as a full day, so the result can serve as
    // an index in selectPeriodQuietly.
    return period < FullDay || period > Lessons ? int(FullDay) : period;
}

void DayHoursForm::selectPeriodQuietly(int period)
{
    // setChecked emits toggled at once. Without the flag, tickPeriod would replace the hours on
    // show, and in edit state those of the row, by the period's standard set.
    m_quiet = true;
    QRadioButton *radios[] = {J, m, s, C};
    radios[period]->setChecked(true);
    m_quiet = false;
}

void DayHoursForm::periodClick(int period)
{
    if (!m_quiet)
        tickPeriod(period);
}

void DayHoursForm::tickPeriod(int period)
{
    for (int i = 0; i < 8; ++i) {
        QCheckBox *box = h[size_t(i)];
        // A disabled hour is unticked in every period: for the morning with the second hour
        // disabled, hours 1, 3 and 4 are ticked. The last case clears them all, for the user to
        // tick lessons one by one.
        const bool selectable = box->isEnabled();
        switch (period) {
        case FullDay:
            box->setChecked(selectable);
            break;
        case Morning:
            box->setChecked(selectable && i < 4);
            break;
        case Afternoon:
            box->setChecked(selectable && i >= 4);
            break;
        default:
            box->setChecked(false);
            break;
        }
    }
    storeHours();
}

void DayHoursForm::refuse(const QString &message)
{
    interaction().error(message, this);
    // The modal result is None once the message has been shown, whatever it was before.
    setModalResult(ModalResult::None);
}

} // namespace ui
