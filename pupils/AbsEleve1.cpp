/*
 * Lets the user enter one pupil absence: its dates, reason, justification and the hours missed.
 * The controls edit the current row of the absence dataset, and the handlers that change it do
 * nothing unless that row is in edit. On first activation the stored hours are shown, then the
 * timetable of the start date's weekday names the lessons in C1 to C8. Choosing a part of the day
 * ticks its hours, while ticking an hour switches the choice to lesson hours. OK writes the final
 * period, hours and names over what was there. A separate function tests a date range against the
 * absences already stored for a pupil.
 */
#include "pupils/AbsEleve1.h"

#include "data/Timetable.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Must stay the same text as the second choice of ABS: ABSClick() recognises a justified absence
// by comparing strings, not by the index.
QString justified()
{
    return u("مبرر");
}

} // namespace

TAbsEleve1::TAbsEleve1(const Sources &sources, QWidget *parent)
    : ui::DayHoursForm("AbsEleve1", "غيابات التلاميذ", sources.absence, parent)
    , m_sources(sources)
{
    db::DataSource *src = sources.absence;
    setTimetable(sources.timetable, sources.classSource, sources.designMaster, u("Niv;Numclass"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    DateAbs = new ui::DbDateEdit(src, u("DateAbs"), this);
    DateAbs->setObjectName(u("DateAbs"));
    DateFin = new ui::DbDateEdit(src, u("DateFin"), this);
    DateFin->setObjectName(u("DateFin"));
    NombreJ = new ui::DbEdit(src, u("NombreJ"), this);
    NombreJ->setObjectName(u("NombreJ"));
    NombreJ->setReadOnly(true);
    Cose = new ui::DbComboBox({u("خاصة"), u("مرضية"), u("مهمة"), u("ختان"), u("زواج"), u("وفاة"),
                               u("تفتيش"), u("أمومة"), u("أبوة"), u("ندوة"), u("إحالة"),
                               u("إمتحان"), u("عمرة"), u("حج")},
                              src, u("Cose"), this);
    Cose->setObjectName(u("Cose"));
    // A reason outside the list may be typed; OKClick() commits that text before it reads the row.
    Cose->setListOnly(false);
    top->addRow(u("تاريخ الغياب :"), DateAbs);
    top->addRow(u("تاريخ الرجوع :"), DateFin);
    top->addRow(u("الأيام :"), NombreJ);
    top->addRow(u("السبب :"), Cose);
    layout->addLayout(top);
    // The subjects follow the start date, whichever date was left.
    watchDates({DateAbs, DateFin}, [this] { timetableStep(); });

    ABS = new ui::DbRadioGroup(QString(), {u("غير مبرر"), u("مبرر")}, src, u("ABS"), this);
    ABS->setObjectName(u("ABS"));
    ABS->setColumns(2);
    layout->addWidget(ABS);
    connect(ABS, &ui::DbRadioGroup::itemClicked, this,
            ui::guard([this](int index) { ABSClick(index); }, this));

    addHours(layout, {});
    addButtons(layout);
}

// Subjects 20 and 30 share one label when the lesson is a group one. An unknown number gives an
// empty string, which is why timetableStep() keeps its own record of the hours that have a lesson.
QString TAbsEleve1::shortSubjectName(int numMat, bool groupSubject)
{
    switch (numMat) {
    case 10:
        return u("رياض");
    case 20:
        return groupSubject ? u("عل/تك") : u("علوم");
    case 30:
        return groupSubject ? u("عل/تك") : u("تكنو");
    case 40:
        return u("عرب");
    case 41:
        return u("ت.إس");
    case 50:
    case 52:
    case 53:
        return u("إجتم");
    case 51:
        return u("ت.مد");
    case 60:
        return u("فرنس");
    case 70:
        return u("إنجلز");
    case 80:
        return u("رسم");
    case 90:
        return u("موس");
    case 100:
        return u("ت.بد");
    case 1000:
        return u("إستد");
    default:
        return {};
    }
}

// Each ticked label is preceded by a space, so hours 1 and 3 labelled "8" and "10" give " 8 10";
// with nothing ticked the text is empty.
QString TAbsEleve1::hoursText(const std::array<bool, 8> &ticked,
                              const std::array<QString, 8> &labels)
{
    QString text;
    for (size_t i = 0; i < 8; ++i) {
        if (ticked[i])
            text += QLatin1Char(' ') + labels[i];
    }
    return text;
}

// The date source can be supplied by the caller; the system clock serves when none is.
QDate TAbsEleve1::today() const
{
    return m_sources.today ? m_sources.today() : QDate::currentDate();
}

// Runs once, because timetableStep() clears C1 to C8 and would wipe names corrected by hand. The
// period is selected last and quietly, so that showing the stored choice does not tick hours over
// the stored ones.
void TAbsEleve1::formActivate()
{
    if (!firstActivation())
        return;
    setHourCaptions(m_sources.prefers);
    // The boxes show the hours stored.
    showStoredHours();
    timetableStep();
    choosePeriodQuietly(storedPeriod());
}

// m_period is set along with the selection, so periodClick() compares the next click with what is
// really shown.
void TAbsEleve1::choosePeriodQuietly(int period)
{
    selectPeriodQuietly(period);
    m_period = period;
}

// Filters the timetable to the start date's day, or to day 0 when there is no valid date, and
// renames the hours from it. The names are cleared first so that none survives from the previous
// date; when two lessons fall on one hour, the later row wins.
void TAbsEleve1::timetableStep()
{
    if (!editing() || !m_sources.timetable)
        return;
    db::Dataset &row = *m_sources.absence->dataset();
    db::Table &view = *m_sources.timetable;
    try {
        const QDate start = row.field(u("DateAbs")).asDate();
        const int day = start.isValid() ? data::timetableDay(start) : 0;
        view.setFilter(u("J=") + QString::number(day));
        view.refresh();
        for (int i = 1; i <= 8; ++i)
            row.field(QStringLiteral("C%1").arg(i)).clear();
        // Kept apart from the names: a lesson whose subject has no short name must still leave its
        // box enabled.
        std::array<bool, 8> lesson = {};
        bool any = false;
        for (view.first(); !view.eof(); view.next()) {
            const int hour = int(view.field(u("H")).asInteger());
            if (hour < 1 || hour > 8)
                continue;
            const bool group = !view.field(u("GNumMat")).isNull();
            row.field(QStringLiteral("C%1").arg(hour))
                .setAsString(shortSubjectName(int(view.field(u("NumMat")).asInteger()), group));
            lesson[size_t(hour - 1)] = true;
            any = true;
        }
        // A day without lessons leaves the boxes as they were.
        if (any) {
            for (int i = 0; i < 8; ++i) {
                const bool named = !row.field(QStringLiteral("C%1").arg(i + 1)).isNull();
                h[size_t(i)]->setEnabled(named || lesson[size_t(i)]);
            }
        }
        // The day filter is taken off again, on failure as well, so that it does not stay on the
        // timetable dataset.
        view.setFilter(QString());
    } catch (const db::Error &) {
        // The timetable is a help: a failure to read it leaves the boxes as they are.
        try {
            view.setFilter(QString());
        } catch (const db::Error &) {
        }
    }
}

// A quiet selection is only recorded. If it went on to tickPeriod(), an hour ticked by hand would
// have its neighbours changed by the switch to lesson hours.
void TAbsEleve1::periodClick(int period)
{
    if (selectingQuietly()) {
        m_period = period;
        return;
    }
    if (period == m_period)
        return;
    m_period = period;
    tickPeriod(period);
}

void TAbsEleve1::hourClick(int hour)
{
    Q_UNUSED(hour);
    // Ticking by hand means lesson hours, without unticking what was ticked.
    choosePeriodQuietly(Lessons);
    storeHours();
}

// Unjustified clears the return date. Justified fills it when it is empty or may be overwritten:
// with today the 10th, a start on the 7th gives the 9th, while a start on the 10th or 12th gives
// that same day.
void TAbsEleve1::ABSClick(int index)
{
    if (!editing())
        return;
    db::Dataset &row = *m_sources.absence->dataset();
    const QStringList values = ABS->values().isEmpty() ? ABS->items() : ABS->values();
    const bool isJustified = values.value(index) == justified();
    const QDate start = row.field(u("DateAbs")).asDate();
    db::Field &end = row.field(u("DateFin"));
    if (!isJustified) {
        end.clear();
    } else if (end.isNull() || m_sources.overwriteReturnDate) {
        const QDate now = today();
        end.setAsDate(!start.isValid() || start < now ? now.addDays(-1) : start);
    }
    // Applies to a return date that was kept as well as to one just set: a Friday becomes the
    // Thursday before it.
    const QDate last = end.asDate();
    if (last.isValid() && last.dayOfWeek() == Qt::Friday)
        end.setAsDate(last.addDays(-1));
}

void TAbsEleve1::OKClick()
{
    if (!editing()) {
        setModalResult(ui::ModalResult::None);
        return;
    }
    // A typed date that is no date was refused: the dialog stays open on it.
    for (ui::DbDateEdit *date : {DateAbs, DateFin}) {
        if (!date->commit()) {
            date->setFocus();
            setModalResult(ui::ModalResult::None);
            return;
        }
    }
    Cose->commit();
    db::Dataset &row = *m_sources.absence->dataset();
    const int period = checkedPeriod();
    // A whole part of the day is stored with its hours, as choosing it ticks them: the full
    // day is chosen when the dialog opens, before anything is ticked.
    if (period != Lessons)
        tickPeriod(period);
    // Read after tickPeriod(), so the ticks of a whole part of the day are included.
    std::array<bool, 8> ticked = {};
    std::array<QString, 8> labels;
    for (size_t i = 0; i < 8; ++i) {
        ticked[i] = h[i]->isChecked();
        labels[i] = h[i]->text();
    }
    // Indexed by the period number, so the order of these texts must follow the period values, and
    // checkedPeriod() must give 0 to 3.
    const QString dure[] = {u("يوم كامل"), u("الفترة الصباحية"), u("الفترة المسائية"),
                            hoursText(ticked, labels)};
    row.field(u("Dure")).setAsString(dure[period]);
    row.field(u("TP")).setAsInteger(period);
    // Unticked hours are written too, as false with an empty name; this removes the names
    // timetableStep() gave to lessons the pupil did not miss.
    for (size_t i = 0; i < 8; ++i) {
        // A subject name corrected by hand stays for a ticked hour.
        const QString name = ticked[i] ? c[i]->text() : QString();
        row.field(QStringLiteral("H%1").arg(i + 1)).setAsBoolean(ticked[i]);
        row.field(QStringLiteral("C%1").arg(i + 1)).setAsString(name);
    }
    // Tested after the writes: the row already holds the period and hours while the dialog stays
    // open, and the next OK writes them again.
    if (row.field(u("DateAbs")).isNull()) {
        ui::interaction().information(u("يجب أولا إدخال تاريخ بداية الغياب"), this);
        setModalResult(ui::ModalResult::None);
    }
}

// The hour boxes are left disabled; timetableStep() enables those that have a lesson.
void TAbsEleve1::formClose(CloseAction &action)
{
    ui::DayHoursForm::formClose(action);
    for (QWidget *w : std::initializer_list<QWidget *>{m, s, J})
        w->setEnabled(false);
    for (QCheckBox *box : h)
        box->setEnabled(false);
}

namespace pupils {

// Both ends count, and a missing end date means the absence is still running. A stored absence
// from the 3rd to the 5th overlaps a new one from the 5th to the 7th, but not one from the 6th.
// Stored rows without a start date are passed over, and `except` is the NumAbs of a row to ignore,
// so that an absence being edited does not clash with itself.
bool overlapsStoredAbsence(db::Database &school, const QString &mat, const QDate &start,
                           const QDate &end, const QVariant &except)
{
    db::Query stored(&school,
                     QStringLiteral("select NumAbs, DateAbs, DateFin from Abs where Mat=:mat"));
    stored.setParam(QStringLiteral("mat"), mat);
    stored.open();
    for (stored.first(); !stored.eof(); stored.next()) {
        if (except.isValid() && !except.isNull()
            && stored.field(0).asInteger() == except.toLongLong())
            continue;
        const QDate from = stored.field(1).asDate();
        const QDate to = stored.field(2).asDate();
        if (!from.isValid())
            continue;
        const bool startsInTime = !end.isValid() || from <= end;
        // A new range without a start reaches back without limit, so only its end can rule out an
        // overlap.
        const bool lastsLongEnough = !to.isValid() || !start.isValid() || to >= start;
        if (startsInTime && lastsLongEnough)
            return true;
    }
    return false;
}

} // namespace pupils
