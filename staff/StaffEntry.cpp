/*
 * Opens the shared absence and lateness dialogs on the data module's own tables. Each entry point
 * bundles its table, that table's source and the common staff tables into an EntrySources, passes
 * it to the overload taking one and returns that result.
 */
#include "staff/StaffEntry.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "staff/AbsenceEntry.h"

namespace staff {

namespace {

// The bundle only points into Data1, so it must not outlive the data module.
EntrySources sources(db::Table &rows, db::DataSource &rowSource)
{
    TData1 &d = *Data1;
    EntrySources entry;
    entry.rows = &rows;
    entry.rowSource = &rowSource;
    entry.staff = &d.Personnels;
    entry.timetable = &d.XTmp2;
    entry.prefers = &d.Prefers;
    entry.societe = &d.Societe;
    return entry;
}

} // namespace

bool enterAbsence(bool newRow, QWidget *parent, const QDate &today)
{
    return enterAbsence(sources(Data1->Absences, Data1->S_Absences), newRow, parent, today);
}

bool enterLateness(bool newRow, QWidget *parent, const QDate &today)
{
    return enterLateness(sources(Data1->Retards, Data1->S_Retards), newRow, parent, today);
}

} // namespace staff
