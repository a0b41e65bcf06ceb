#include "staff/AbsDiag1.h"

#include "data/StaffRules.h"
#include "data/Timetable.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "staff/AbsenceChecks.h"
#include "staff/DayClasses.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Periods in the order of TP.
enum Period { FullDay = 0, Morning = 1, Afternoon = 2, Lessons = 3 };

QString hourField(const char *stem, int i)
{
    return QString::fromLatin1(stem) + QString::number(i + 1);
}

std::optional<staff::SchoolYear> yearOf(db::Dataset *societe)
{
    if (!societe || !societe->isActive() || societe->isEmpty()
        || societe->field(u("Ann1")).isNull())
        return std::nullopt;
    return staff::schoolYear(int(societe->field(u("Ann1")).asInteger()));
}

// An absence of the same member that shares a day with [start, end]: the days twice, or a
// day inside a running absence. An empty end runs on.
QString overlapError(db::Dataset &row, const QDate &start, const QDate &end)
{
    db::Query other(row.database(),
                    u("select Debut, Fin from Absences where Mat=:mat and Nature=:nature "
                      "and (:num is null or Num<>:num) and date(Debut)<=:last "
                      "and (Fin is null or Fin='' or date(Fin)>=:first) "
                      "order by Debut limit 1"));
    other.setParam(u("mat"), row.field(u("Mat")).value());
    other.setParam(u("nature"), row.field(u("Nature")).value());
    other.setParam(u("num"), row.field(u("Num")).value());
    other.setParam(u("first"), start.toString(Qt::ISODate));
    other.setParam(u("last"), end.isValid() ? end.toString(Qt::ISODate) : u("9999-12-31"));
    other.open();
    if (other.isEmpty())
        return {};
    return staff::overlapMessage(other.field(u("Debut")).asDate(),
                                 other.field(u("Fin")).asDate());
}

} // namespace

QStringList TAbsDiag1::absenceKinds()
{
    return {u("خاصة"), u("مرضية"), u("مهمة"), u("ختان"),  u("زواج"),  u("وفاة"),  u("تفتيش"),
            u("أمومة"), u("أبوة"),  u("ندوة"), u("إحالة"), u("إمتحان"), u("عمرة"), u("حج")};
}

TAbsDiag1::TAbsDiag1(const Sources &sources, QWidget *parent)
    : ui::Form(parent)
    , m_sources(sources)
{
    setObjectName(u("AbsDiag1"));
    setWindowTitle(u("الغيابات"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    db::DataSource *src = sources.absence;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    Debut = new ui::DbDateEdit(src, u("Debut"), this);
    Debut->setObjectName(u("Debut"));
    Fin = new ui::DbDateEdit(src, u("Fin"), this);
    Fin->setObjectName(u("Fin"));
    Dure = new ui::DbEdit(src, u("Dure"), this);
    Dure->setObjectName(u("Dure"));
    Dure->setReadOnly(true);
    Type = new ui::DbComboBox(absenceKinds(), src, u("Type"), this);
    Type->setObjectName(u("Type"));
    Type->setListOnly(false);
    top->addRow(u("تاريخ الغياب :"), Debut);
    top->addRow(u("تاريخ الرجوع :"), Fin);
    top->addRow(u("المدة :"), Dure);
    top->addRow(u("النوع :"), Type);
    if (sources.decisionList) {
        Dicision = new ui::DbComboBox({QString(), data::fullPay(), data::withoutPay()}, src,
                                      u("Dicision"), this);
        Dicision->setObjectName(u("Dicision"));
        top->addRow(u("القرار :"), Dicision);
    }
    layout->addLayout(top);
    for (ui::DbDateEdit *date : {Debut, Fin})
        date->installEventFilter(this);

    auto *period = new QGroupBox(u("  فترة الغياب  "), this);
    auto *grid = new QGridLayout(period);
    J = new QRadioButton(u("يوم كامل"), period);
    J->setObjectName(u("J"));
    m = new QRadioButton(u("الفترة الصباحية"), period);
    m->setObjectName(u("m"));
    s = new QRadioButton(u("الفترة المسائية"), period);
    s->setObjectName(u("s"));
    C = new QRadioButton(u("حصة أو حصص"), period);
    C->setObjectName(u("C"));
    J->setChecked(true);
    QRadioButton *radios[] = {J, m, s, C};
    for (int p = 0; p < 4; ++p) {
        grid->addWidget(radios[p], 0, p);
        connect(radios[p], &QRadioButton::toggled, this, ui::guard([this, p](bool on) {
                    if (on)
                        periodClick(p);
                }, this));
    }
    // The morning four in blue, the afternoon four in red.
    for (int i = 0; i < 8; ++i) {
        QCheckBox *box = new QCheckBox(period);
        box->setObjectName(hourField("h", i));
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, i < 4 ? Qt::blue : Qt::red);
        box->setPalette(palette);
        h[size_t(i)] = box;
        c[size_t(i)] = new ui::DbEdit(src, hourField("C", i), period);
        c[size_t(i)]->setObjectName(hourField("c", i));
        // A class label is short; the hour's caption keeps its room.
        c[size_t(i)]->setMaximumWidth(70);
        auto *cell = new QHBoxLayout;
        cell->addWidget(box);
        cell->addWidget(c[size_t(i)], 1);
        grid->addLayout(cell, 1 + i / 4, i % 4);
        connect(box, &QCheckBox::clicked, this, ui::guard([this, i] { hourClick(i + 1); }, this));
    }
    layout->addWidget(period);

    // The hour captions, so that the dialog is laid out with them.
    if (sources.prefers && sources.prefers->isActive() && !sources.prefers->isEmpty()) {
        for (int i = 0; i < 8; ++i)
            h[size_t(i)]->setText(sources.prefers->field(hourField("H", i)).asString());
    }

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
    connectButton(OK, [this] { OKClick(); }, ui::ModalResult::Ok);
    connectButton(Cancel, [] {}, ui::ModalResult::Cancel);
}

TAbsDiag1::~TAbsDiag1()
{
    try {
        closeTimetable();
    } catch (...) {
    }
}

bool TAbsDiag1::editing() const
{
    const db::Dataset *row = m_sources.absence ? m_sources.absence->dataset() : nullptr;
    return row && row->isEditing();
}

int TAbsDiag1::checkedPeriod() const
{
    if (m->isChecked())
        return Morning;
    if (s->isChecked())
        return Afternoon;
    if (C->isChecked())
        return Lessons;
    return FullDay;
}

void TAbsDiag1::formActivate()
{
    // Once: coming back in front after a message changes nothing.
    if (m_activated)
        return;
    m_activated = true;
    if (m_sources.timetable)
        m_sources.timetable->open();
    // The boxes show the hours stored (the date rule shows them again for a teacher).
    if (db::Dataset *row = m_sources.absence->dataset(); row && row->isActive()) {
        for (int i = 0; i < 8; ++i)
            h[size_t(i)]->setChecked(row->field(hourField("H", i)).asBoolean());
    }
    dateRule();
    int tp = FullDay;
    if (db::Dataset *row = m_sources.absence->dataset(); row && row->isActive())
        tp = int(row->field(u("TP")).asInteger());
    if (tp < FullDay || tp > Lessons)
        tp = FullDay;
    // Morning and afternoon tick their hours again; full day and lessons keep the flags.
    selectPeriod(tp, tp == Morning || tp == Afternoon);
}

void TAbsDiag1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    closeTimetable();
}

bool TAbsDiag1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == Debut || watched == Fin)) {
        ui::runGuarded([&] {
            static_cast<ui::DbDateEdit *>(watched)->commit();
            dateRule();
        }, this);
    }
    return ui::Form::eventFilter(watched, event);
}

void TAbsDiag1::dateRule()
{
    if (!editing() || !m_sources.staff || !m_sources.staff->isActive()
        || m_sources.staff->field(u("Nature")).asInteger() != 1)
        return;
    db::Dataset &row = *m_sources.absence->dataset();
    const QDate start = row.field(u("Debut")).asDate();
    const QDate end = row.field(u("Fin")).asDate();
    if (start.isValid() && end == start) {
        for (int i = 0; i < 8; ++i) {
            h[size_t(i)]->setEnabled(!m_sources.lockFreeHours);
            row.field(hourField("C", i)).clear();
        }
        if (m_sources.timetable) {
            try {
                const auto classes = staff::dayClasses(*m_sources.timetable,
                                                       data::timetableDay(start));
                for (int i = 0; i < 8; ++i) {
                    const QString &name = classes[size_t(i)];
                    if (!name.isEmpty())
                        row.field(hourField("C", i)).setAsString(name);
                    if (m_sources.lockFreeHours)
                        h[size_t(i)]->setEnabled(!row.field(hourField("C", i)).isNull());
                }
            } catch (const db::Error &e) {
                // Said, then the boxes stay as far as they got.
                ui::interaction().error(staff::timetableErrorMessage(e.message()), this);
            }
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            row.field(hourField("C", i)).setAsString(u("X"));
            h[size_t(i)]->setEnabled(true);
        }
    }
    if (!start.isValid() || !end.isValid()) {
        for (QCheckBox *box : h)
            box->setEnabled(true);
    }
    for (int i = 0; i < 8; ++i)
        h[size_t(i)]->setChecked(row.field(hourField("H", i)).asBoolean());
}

void TAbsDiag1::selectPeriod(int period, bool apply)
{
    m_quiet = true;
    QRadioButton *radios[] = {J, m, s, C};
    radios[period]->setChecked(true);
    m_quiet = false;
    if (apply)
        applyPeriod(period);
}

void TAbsDiag1::periodClick(int period)
{
    if (!m_quiet)
        applyPeriod(period);
}

void TAbsDiag1::applyPeriod(int period)
{
    for (int i = 0; i < 8; ++i) {
        QCheckBox *box = h[size_t(i)];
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

void TAbsDiag1::storeHours()
{
    if (!editing())
        return;
    db::Dataset &row = *m_sources.absence->dataset();
    for (int i = 0; i < 8; ++i)
        row.field(hourField("H", i)).setAsBoolean(h[size_t(i)]->isChecked());
}

void TAbsDiag1::hourClick(int hour)
{
    Q_UNUSED(hour);
    // Ticking by hand means lessons, the other ticks kept.
    selectPeriod(Lessons, false);
}

bool TAbsDiag1::refuse(const QString &message)
{
    ui::interaction().error(message, this);
    setModalResult(ui::ModalResult::None);
    return false;
}

void TAbsDiag1::OKClick()
{
    if (!editing()) {
        setModalResult(ui::ModalResult::None);
        return;
    }
    db::Dataset &row = *m_sources.absence->dataset();
    // A kind typed longer than its field is refused, not cut.
    const db::Field &kind = row.field(u("Type"));
    if (const QString e = staff::lengthError(u("النوع"), Type->currentText(), kind.size());
        !e.isEmpty()) {
        refuse(e);
        return;
    }
    for (ui::DbDateEdit *date : {Debut, Fin})
        date->commit();
    for (ui::DbEdit *name : c)
        name->commit();
    Type->commit();
    if (Dicision)
        Dicision->commit();

    for (int i = 0; i < 8; ++i) {
        if (!h[size_t(i)]->isChecked())
            row.field(hourField("C", i)).clear();
    }
    for (int i = 0; i < 8; ++i)
        row.field(hourField("H", i)).setAsBoolean(h[size_t(i)]->isChecked());
    if (row.field(u("Debut")).isNull()) {
        ui::interaction().information(u("يجب أولا إدخال تاريخ بداية الغياب"), this);
        setModalResult(ui::ModalResult::None);
        return;
    }
    // The end, then the start, as typed; an empty end is an absence still running.
    for (ui::DbDateEdit *date : {Fin, Debut}) {
        if (const QString e = staff::dateTextError(date->text()); !e.isEmpty()) {
            refuse(e);
            return;
        }
    }
    const QDate start = row.field(u("Debut")).asDate();
    const QDate end = row.field(u("Fin")).asDate();
    if (const QString e = staff::absenceError(start, end, yearOf(m_sources.societe));
        !e.isEmpty()) {
        refuse(e);
        return;
    }
    // The member's other absences, as stored now (another workstation's included).
    if (const QString e = overlapError(row, start, end); !e.isEmpty()) {
        refuse(e);
        return;
    }
    // Several days, or still running: every hour.
    if (!end.isValid() || start < end) {
        for (int i = 0; i < 8; ++i)
            row.field(hourField("H", i)).setAsBoolean(true);
    }
    for (int i = 0; i < 8; ++i) {
        const QString text = c[size_t(i)]->text();
        if (row.field(hourField("C", i)).asString() != text)
            row.field(hourField("C", i)).setAsString(text);
    }
    row.field(u("TP")).setAsInteger(checkedPeriod());
}

void TAbsDiag1::closeTimetable()
{
    if (m_closed || !m_sources.timetable)
        return;
    m_closed = true;
    m_sources.timetable->close();
}
