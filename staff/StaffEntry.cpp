#include "staff/StaffEntry.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/Interaction.h"
#include "staff/AbsDiag1.h"
#include "staff/RdtDiag1.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The row stored on OK; a refused store is said and drops the row, so nothing is half kept.
bool finish(db::Dataset &rows, int result, QWidget *parent)
{
    if (result != ui::ModalResult::Ok) {
        if (rows.isEditing())
            rows.cancel();
        return false;
    }
    try {
        if (rows.isEditing())
            rows.post();
        return true;
    } catch (const db::Error &e) {
        if (rows.isEditing())
            rows.cancel();
        ui::interaction().showError(e.message(), parent);
        return false;
    }
}

} // namespace

bool enterAbsence(bool newRow, QWidget *parent, const QDate &today)
{
    TData1 &d = *Data1;
    db::Table &rows = d.Absences;
    if (!rows.isActive())
        rows.open();
    if (newRow) {
        rows.insert();
        // The end first: the start's rule then reads a one-day absence.
        rows.field(u("Fin")).setAsDate(today);
        rows.field(u("Debut")).setAsDate(today);
    } else {
        if (rows.isEmpty())
            return false;
        rows.edit();
    }
    TAbsDiag1::Sources sources;
    sources.absence = &d.S_Absences;
    sources.staff = &d.Personnels;
    sources.timetable = &d.XTmp2;
    sources.prefers = &d.Prefers;
    sources.societe = &d.Societe;
    sources.today = [today] { return today; };
    auto *dialog = new TAbsDiag1(sources, parent);
    int result = ui::ModalResult::Cancel;
    try {
        result = dialog->showModal();
    } catch (...) {
        delete dialog;
        if (rows.isEditing())
            rows.cancel();
        throw;
    }
    delete dialog;
    return finish(rows, result, parent);
}

bool enterLateness(bool newRow, QWidget *parent, const QDate &today)
{
    TData1 &d = *Data1;
    db::Table &rows = d.Retards;
    if (!rows.isActive())
        rows.open();
    if (newRow) {
        rows.insert();
        rows.field(u("DRetard")).setAsDate(today);
    } else {
        if (rows.isEmpty())
            return false;
        rows.edit();
    }
    TRdtDiag1::Sources sources;
    sources.lateness = &d.S_Retards;
    sources.staff = &d.Personnels;
    sources.timetable = &d.XTmp2;
    sources.prefers = &d.Prefers;
    sources.societe = &d.Societe;
    auto *dialog = new TRdtDiag1(sources, parent);
    int result = ui::ModalResult::Cancel;
    try {
        result = dialog->showModal();
    } catch (...) {
        delete dialog;
        if (rows.isEditing())
            rows.cancel();
        throw;
    }
    delete dialog;
    return finish(rows, result, parent);
}

} // namespace staff
