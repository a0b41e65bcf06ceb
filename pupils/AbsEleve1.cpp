#include "pupils/AbsEleve1.h"

#include "data/Timetable.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Periods in the order of TP: full day, morning, afternoon, lesson hours.
enum Period { FullDay = 0, Morning = 1, Afternoon = 2, Lessons = 3 };

QString justified()
{
    return u("مبرر");
}

} // namespace

TAbsEleve1::TAbsEleve1(const Sources &sources, QWidget *parent)
    : ui::Form(parent)
    , m_sources(sources)
{
    setObjectName(u("AbsEleve1"));
    setWindowTitle(u("غيابات التلاميذ"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    db::DataSource *src = sources.absence;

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
    Cose->setListOnly(false);
    top->addRow(u("تاريخ الغياب :"), DateAbs);
    top->addRow(u("تاريخ الرجوع :"), DateFin);
    top->addRow(u("الأيام :"), NombreJ);
    top->addRow(u("السبب :"), Cose);
    layout->addLayout(top);
    for (ui::DbDateEdit *date : {DateAbs, DateFin})
        date->installEventFilter(this);

    ABS = new ui::DbRadioGroup(QString(), {u("غير مبرر"), u("مبرر")}, src, u("ABS"), this);
    ABS->setObjectName(u("ABS"));
    ABS->setColumns(2);
    layout->addWidget(ABS);
    connect(ABS, &ui::DbRadioGroup::itemClicked, this,
            ui::guard([this](int index) { ABSClick(index); }, this));

    auto *period = new QGroupBox(u("  فترة الغياب  "), this);
    auto *periodLayout = new QGridLayout(period);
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
        periodLayout->addWidget(radios[p], 0, p);
        connect(radios[p], &QRadioButton::toggled, this, ui::guard([this, p](bool on) {
                    if (on)
                        periodClick(p);
                }, this));
    }
    // Hours 1 to 4 are the morning, 5 to 8 the afternoon: two rows of four.
    for (int i = 0; i < 8; ++i) {
        h[size_t(i)] = new QCheckBox(period);
        h[size_t(i)]->setObjectName(QStringLiteral("h%1").arg(i + 1));
        c[size_t(i)] = new ui::DbEdit(src, QStringLiteral("C%1").arg(i + 1), period);
        c[size_t(i)]->setObjectName(QStringLiteral("c%1").arg(i + 1));
        auto *cell = new QHBoxLayout;
        cell->addWidget(h[size_t(i)]);
        cell->addWidget(c[size_t(i)], 1);
        periodLayout->addLayout(cell, 1 + i / 4, i % 4);
        connect(h[size_t(i)], &QCheckBox::clicked, this,
                ui::guard([this, i] { hourClick(i + 1); }, this));
    }
    layout->addWidget(period);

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

TAbsEleve1::~TAbsEleve1()
{
    // A dialog released without being closed still gives the timetable its link back.
    try {
        closeTimetable();
    } catch (...) {
    }
}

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

bool TAbsEleve1::editing() const
{
    const db::Dataset *row = m_sources.absence ? m_sources.absence->dataset() : nullptr;
    return row && row->isEditing();
}

QDate TAbsEleve1::today() const
{
    return m_sources.today ? m_sources.today() : QDate::currentDate();
}

int TAbsEleve1::checkedPeriod() const
{
    if (m->isChecked())
        return Morning;
    if (s->isChecked())
        return Afternoon;
    if (C->isChecked())
        return Lessons;
    return FullDay;
}

void TAbsEleve1::formActivate()
{
    // Once: coming back in front after a message changes nothing.
    if (m_activated)
        return;
    m_activated = true;
    db::Table *timetable = m_sources.timetable;
    if (timetable) {
        if (m_sources.classSource)
            timetable->setMasterSource(m_sources.classSource, u("Niv;Numclass"));
        timetable->open();
    }
    if (m_sources.prefers && m_sources.prefers->isActive()) {
        for (int i = 0; i < 8; ++i) {
            h[size_t(i)]->setText(
                m_sources.prefers->field(QStringLiteral("H%1").arg(i + 1)).asString());
        }
    }
    // The boxes show the hours stored.
    if (db::Dataset *row = m_sources.absence->dataset(); row && row->isActive()) {
        for (int i = 0; i < 8; ++i)
            h[size_t(i)]->setChecked(row->field(QStringLiteral("H%1").arg(i + 1)).asBoolean());
    }
    timetableStep();
    int tp = FullDay;
    if (db::Dataset *row = m_sources.absence->dataset(); row && row->isActive())
        tp = int(row->field(u("TP")).asInteger());
    if (tp < FullDay || tp > Lessons)
        tp = FullDay;
    selectPeriodQuietly(tp);
}

void TAbsEleve1::selectPeriodQuietly(int period)
{
    m_quiet = true;
    QRadioButton *radios[] = {J, m, s, C};
    radios[period]->setChecked(true);
    m_period = period;
    m_quiet = false;
}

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
        view.setFilter(QString());
    } catch (const db::Error &) {
        // The timetable is a help: a failure to read it leaves the boxes as they are.
        try {
            view.setFilter(QString());
        } catch (const db::Error &) {
        }
    }
}

void TAbsEleve1::periodClick(int period)
{
    if (m_quiet) {
        m_period = period;
        return;
    }
    if (period == m_period)
        return;
    m_period = period;
    runPeriodAction(period);
}

void TAbsEleve1::runPeriodAction(int period)
{
    for (int i = 0; i < 8; ++i) {
        QCheckBox *box = h[size_t(i)];
        bool on = false;
        switch (period) {
        case FullDay:
            on = box->isEnabled();
            break;
        case Morning:
            on = box->isEnabled() && i < 4;
            break;
        case Afternoon:
            on = box->isEnabled() && i >= 4;
            break;
        default:
            break;
        }
        box->setChecked(on);
    }
    storeHours();
}

void TAbsEleve1::storeHours()
{
    if (!editing())
        return;
    db::Dataset &row = *m_sources.absence->dataset();
    for (int i = 0; i < 8; ++i)
        row.field(QStringLiteral("H%1").arg(i + 1)).setAsBoolean(h[size_t(i)]->isChecked());
}

void TAbsEleve1::hourClick(int hour)
{
    Q_UNUSED(hour);
    // Ticking by hand means lesson hours, without unticking what was ticked.
    selectPeriodQuietly(Lessons);
    storeHours();
}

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
    for (ui::DbDateEdit *date : {DateAbs, DateFin})
        date->commit();
    Cose->commit();
    db::Dataset &row = *m_sources.absence->dataset();
    const int period = checkedPeriod();
    std::array<bool, 8> ticked = {};
    std::array<QString, 8> labels;
    for (size_t i = 0; i < 8; ++i) {
        ticked[i] = h[i]->isChecked();
        labels[i] = h[i]->text();
    }
    const QString dure[] = {u("يوم كامل"), u("الفترة الصباحية"), u("الفترة المسائية"),
                            hoursText(ticked, labels)};
    row.field(u("Dure")).setAsString(dure[period]);
    row.field(u("TP")).setAsInteger(period);
    for (size_t i = 0; i < 8; ++i) {
        // A subject name corrected by hand stays for a ticked hour.
        const QString name = ticked[i] ? c[i]->text() : QString();
        row.field(QStringLiteral("H%1").arg(i + 1)).setAsBoolean(ticked[i]);
        row.field(QStringLiteral("C%1").arg(i + 1)).setAsString(name);
    }
    if (row.field(u("DateAbs")).isNull()) {
        ui::interaction().information(u("يجب أولا إدخال تاريخ بداية الغياب"), this);
        setModalResult(ui::ModalResult::None);
    }
}

void TAbsEleve1::closeTimetable()
{
    if (m_closed || !m_sources.timetable)
        return;
    m_closed = true;
    m_sources.timetable->close();
    if (m_sources.classSource)
        m_sources.timetable->setMasterSource(m_sources.designMaster, u("Niv;Numclass"));
}

void TAbsEleve1::formClose(CloseAction &)
{
    closeTimetable();
    for (QWidget *w : std::initializer_list<QWidget *>{m, s, J})
        w->setEnabled(false);
    for (QCheckBox *box : h)
        box->setEnabled(false);
}

bool TAbsEleve1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == DateAbs || watched == DateFin)) {
        // The date is written first, then the subjects follow the start date.
        ui::runGuarded([&] {
            static_cast<ui::DbDateEdit *>(watched)->commit();
            timetableStep();
        }, this);
    }
    return ui::Form::eventFilter(watched, event);
}

namespace pupils {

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
        const bool lastsLongEnough = !to.isValid() || !start.isValid() || to >= start;
        if (startsInTime && lastsLongEnough)
            return true;
    }
    return false;
}

} // namespace pupils
