/*
 * Builds the dialog that edits one lateness row and checks it on OK. The constructor ties the
 * editors to the row's fields and adds the eight hour boxes with their class labels. A new date,
 * like the first activation, goes through dateRule, which may fill the hours from the timetable;
 * ticking an hour unticks the others. OK commits the editors into the row before the row is
 * checked, and a failed check goes to refuse. The row is not posted here.
 */
#include "staff/RdtDiag1.h"

#include "data/StaffRules.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "staff/AbsenceChecks.h"
#include "staff/DayClasses.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TRdtDiag1::TRdtDiag1(const Sources &sources, QWidget *parent)
    : ui::DayHoursForm("RdtDiag1", "التأخرات", sources.lateness, parent)
    , m_sources(sources)
{
    db::DataSource *src = sources.lateness;
    setTimetable(sources.timetable);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    Dretard = new ui::DbDateEdit(src, u("DRetard"), this);
    Dretard->setObjectName(u("Dretard"));
    watchDates({Dretard}, [this] { dateRule(); });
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

    // A class label is short; the hour's caption keeps its room.
    addHours(layout, {.periods = false, .coloured = true, .labelWidth = 70});
    // The hour captions, so that the dialog is laid out with them.
    setHourCaptions(sources.prefers);
    addButtons(layout);
}

void TRdtDiag1::formActivate()
{
    // A later activation must not show the stored hours again: ticks changed since then reach the
    // row only in OKClick and would be lost from view.
    if (!firstActivation())
        return;
    showStoredHours();
    dateRule();
}

void TRdtDiag1::dateRule()
{
    if (!editing())
        return;
    if (staff::offerTeacherHours(m_sources.staff, row(), h, m_sources.timetable,
                                 row().field(u("DRetard")).asDate(), this))
        showStoredHours();
}

void TRdtDiag1::hourClick(int hour)
{
    // A lateness concerns one hour.
    if (!h[size_t(hour - 1)]->isChecked())
        return;
    // hour counts from 1 and h from 0: a tick on hour 3 keeps h[2] and clears the other seven.
    // Unticking a box has already returned above, so no hour at all is possible here.
    for (int i = 0; i < 8; ++i) {
        if (i != hour - 1)
            h[size_t(i)]->setChecked(false);
    }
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
    // The commits come before the checks because latenessError reads the row's fields, not the
    // editors.
    Dretard->commit();
    Dure->commit();
    Unit->commit();
    Dicision->commit();
    for (ui::DbEdit *name : c)
        name->commit();
    clearUntickedLabels();
    storeHours();
    storeLabels();
    if (const QString e = staff::dateTextError(Dretard->text()); !e.isEmpty()) {
        refuse(e);
        return;
    }
    // year stays empty unless the school record is open, has a row and has Ann1 set; latenessError
    // then gets no year to compare the date with.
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
