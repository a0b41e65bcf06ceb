#include "staff/AbsDiag1.h"

#include "data/StaffRules.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Interaction.h"
#include "staff/AbsenceChecks.h"
#include "staff/DayClasses.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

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
    : ui::DayHoursForm("AbsDiag1", "الغيابات", sources.absence, parent)
    , m_sources(sources)
{
    db::DataSource *src = sources.absence;
    setTimetable(sources.timetable);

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
    watchDates({Debut, Fin}, [this] { dateRule(); });

    // A class label is short; the hour's caption keeps its room.
    addHours(layout, {.periods = true, .coloured = true, .labelWidth = 70});
    // The hour captions, so that the dialog is laid out with them.
    setHourCaptions(sources.prefers);
    addButtons(layout);
}

void TAbsDiag1::formActivate()
{
    if (!firstActivation())
        return;
    m_openedStart = row().field(u("Debut")).asDate();
    m_openedEnd = row().field(u("Fin")).asDate();
    // The boxes show the hours stored (the date rule shows them again for a teacher).
    showStoredHours();
    dateRule();
    const int tp = storedPeriod();
    // Morning and afternoon tick their hours again; full day and lessons keep the flags.
    selectPeriodQuietly(tp);
    if (tp == Morning || tp == Afternoon)
        tickPeriod(tp);
}

void TAbsDiag1::dateRule()
{
    if (!editing())
        return;
    const QDate start = row().field(u("Debut")).asDate();
    const QDate end = row().field(u("Fin")).asDate();
    // One day: the teacher's classes of that day.
    const QDate day = start.isValid() && end == start ? start : QDate();
    if (staff::offerTeacherHours(m_sources.staff, row(), h, m_sources.timetable, day, this))
        showStoredHours();
}

void TAbsDiag1::periodClick(int period)
{
    if (!selectingQuietly())
        m_periodChosen = true;
    DayHoursForm::periodClick(period);
}

bool TAbsDiag1::periodToTick() const
{
    return row().state() == db::State::Insert || m_periodChosen
           || row().field(u("Debut")).asDate() != m_openedStart
           || row().field(u("Fin")).asDate() != m_openedEnd;
}

void TAbsDiag1::hourClick(int hour)
{
    Q_UNUSED(hour);
    // Ticking by hand means lessons, the other ticks kept.
    selectPeriodQuietly(Lessons);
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

    // A whole part of the day is stored with its hours, as choosing it ticks them: the full
    // day is chosen when the dialog opens, before anything is ticked. A stored absence opened
    // and confirmed as it is keeps the hours it holds.
    if (const int period = checkedPeriod(); period != Lessons && periodToTick())
        tickPeriod(period);
    clearUntickedLabels();
    storeHours();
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
    storeLabels();
    row.field(u("TP")).setAsInteger(checkedPeriod());
}
