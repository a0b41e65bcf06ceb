#include "staff/RdtDiag1.h"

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

} // namespace

TRdtDiag1::TRdtDiag1(const Sources &sources, QWidget *parent)
    : ui::Form(parent)
    , m_sources(sources)
{
    setObjectName(u("RdtDiag1"));
    setWindowTitle(u("التأخرات"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    db::DataSource *src = sources.lateness;

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    Dretard = new ui::DbDateEdit(src, u("DRetard"), this);
    Dretard->setObjectName(u("Dretard"));
    Dretard->installEventFilter(this);
    top->addRow(u("التاريخ :"), Dretard);
    auto *amount = new QHBoxLayout;
    Dure = new ui::DbEdit(src, u("Dure"), this);
    Dure->setObjectName(u("Dure"));
    Unit = new ui::DbComboBox({data::hoursUnit(), data::minutesUnit()}, src, u("Unit"), this);
    Unit->setObjectName(u("Unit"));
    amount->addWidget(Dure, 1);
    amount->addWidget(Unit);
    top->addRow(u("المدة :"), amount);
    Dicision = new ui::DbComboBox({QString(), data::fullPay(), data::withoutPay()}, src,
                                  u("Dicision"), this);
    Dicision->setObjectName(u("Dicision"));
    top->addRow(u("القرار :"), Dicision);
    layout->addLayout(top);

    auto *hours = new QGroupBox(this);
    auto *grid = new QGridLayout(hours);
    for (int i = 0; i < 8; ++i) {
        QCheckBox *box = new QCheckBox(hours);
        box->setObjectName(hourField("h", i));
        QPalette palette = box->palette();
        palette.setColor(QPalette::WindowText, i < 4 ? Qt::blue : Qt::red);
        box->setPalette(palette);
        h[size_t(i)] = box;
        c[size_t(i)] = new ui::DbEdit(src, hourField("C", i), hours);
        c[size_t(i)]->setObjectName(hourField("c", i));
        // A class label is short; the hour's caption keeps its room.
        c[size_t(i)]->setMaximumWidth(70);
        auto *cell = new QHBoxLayout;
        cell->addWidget(box);
        cell->addWidget(c[size_t(i)], 1);
        grid->addLayout(cell, i / 4, i % 4);
        connect(box, &QCheckBox::clicked, this, ui::guard([this, i] { hourClick(i + 1); }, this));
    }
    layout->addWidget(hours);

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

TRdtDiag1::~TRdtDiag1()
{
    try {
        closeTimetable();
    } catch (...) {
    }
}

bool TRdtDiag1::editing() const
{
    const db::Dataset *row = m_sources.lateness ? m_sources.lateness->dataset() : nullptr;
    return row && row->isEditing();
}

void TRdtDiag1::formActivate()
{
    if (m_activated)
        return;
    m_activated = true;
    if (m_sources.timetable)
        m_sources.timetable->open();
    if (db::Dataset *row = m_sources.lateness->dataset(); row && row->isActive()) {
        for (int i = 0; i < 8; ++i)
            h[size_t(i)]->setChecked(row->field(hourField("H", i)).asBoolean());
    }
    dateRule();
}

void TRdtDiag1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    closeTimetable();
}

bool TRdtDiag1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == Dretard) {
        ui::runGuarded([&] {
            Dretard->commit();
            dateRule();
        }, this);
    }
    return ui::Form::eventFilter(watched, event);
}

void TRdtDiag1::dateRule()
{
    if (!editing() || !m_sources.staff || !m_sources.staff->isActive()
        || m_sources.staff->field(u("Nature")).asInteger() != 1)
        return;
    db::Dataset &row = *m_sources.lateness->dataset();
    const QDate day = row.field(u("DRetard")).asDate();
    if (day.isValid()) {
        for (int i = 0; i < 8; ++i) {
            h[size_t(i)]->setEnabled(false);
            row.field(hourField("C", i)).clear();
        }
        if (m_sources.timetable) {
            try {
                const auto classes = staff::dayClasses(*m_sources.timetable,
                                                       data::timetableDay(day));
                for (int i = 0; i < 8; ++i) {
                    if (!classes[size_t(i)].isEmpty())
                        row.field(hourField("C", i)).setAsString(classes[size_t(i)]);
                    h[size_t(i)]->setEnabled(!row.field(hourField("C", i)).isNull());
                }
            } catch (const db::Error &e) {
                ui::interaction().error(staff::timetableErrorMessage(e.message()), this);
            }
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            row.field(hourField("C", i)).setAsString(u("X"));
            h[size_t(i)]->setEnabled(true);
        }
    }
    for (int i = 0; i < 8; ++i)
        h[size_t(i)]->setChecked(row.field(hourField("H", i)).asBoolean());
}

void TRdtDiag1::hourClick(int hour)
{
    // A lateness concerns one hour.
    if (!h[size_t(hour - 1)]->isChecked())
        return;
    for (int i = 0; i < 8; ++i) {
        if (i != hour - 1)
            h[size_t(i)]->setChecked(false);
    }
}

void TRdtDiag1::refuse(const QString &message)
{
    ui::interaction().error(message, this);
    setModalResult(ui::ModalResult::None);
}

void TRdtDiag1::OKClick()
{
    if (!editing()) {
        setModalResult(ui::ModalResult::None);
        return;
    }
    db::Dataset &row = *m_sources.lateness->dataset();
    // An amount typed longer than its field is refused, not cut.
    if (const QString e = staff::lengthError(u("المدة"), Dure->text(), 2); !e.isEmpty()) {
        refuse(e);
        return;
    }
    Dretard->commit();
    Dure->commit();
    Unit->commit();
    Dicision->commit();
    for (ui::DbEdit *name : c)
        name->commit();
    for (int i = 0; i < 8; ++i) {
        if (!h[size_t(i)]->isChecked())
            row.field(hourField("C", i)).clear();
    }
    for (int i = 0; i < 8; ++i)
        row.field(hourField("H", i)).setAsBoolean(h[size_t(i)]->isChecked());
    for (int i = 0; i < 8; ++i) {
        const QString text = c[size_t(i)]->text();
        if (row.field(hourField("C", i)).asString() != text)
            row.field(hourField("C", i)).setAsString(text);
    }
    if (const QString e = staff::dateTextError(Dretard->text()); !e.isEmpty()) {
        refuse(e);
        return;
    }
    std::optional<staff::SchoolYear> year;
    if (db::Dataset *societe = m_sources.societe;
        societe && societe->isActive() && !societe->isEmpty()
        && !societe->field(u("Ann1")).isNull())
        year = staff::schoolYear(int(societe->field(u("Ann1")).asInteger()));
    if (const QString e = staff::latenessError(row.field(u("DRetard")).asDate(),
                                               row.field(u("Dure")).asString(),
                                               row.field(u("Unit")).asString(), year);
        !e.isEmpty())
        refuse(e);
}

void TRdtDiag1::closeTimetable()
{
    if (m_closed || !m_sources.timetable)
        return;
    m_closed = true;
    m_sources.timetable->close();
}
