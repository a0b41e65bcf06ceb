/*
 * Recomputes the stored lengths of career periods and previews a member's career or exam
 * statement. The lengths are refreshed before the report is built, so it shows open periods up to
 * today. For printing, the shared staff list is narrowed to one member, then its filter and
 * position are put back, on failure too.
 */
#include "staff/StaffDocuments.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "staff/PR_Etat281.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The member's periods stored again from their dates: an open one runs to today.
void storeLengths(TData1 &d)
{
    db::Table &periods = d.Carriere;
    if (!periods.isActive())
        periods.open();
    for (periods.first(); !periods.eof(); periods.next()) {
        periods.edit();
        // Called between edit and post so that what it changes in the row is stored, although the
        // start date itself stays the same.
        d.CarriereDdebutChange(periods.field(u("Ddebut")));
        periods.post();
    }
    periods.first();
}

} // namespace

void refreshCareerLengths(TData1 &data)
{
    db::Transaction transaction(*data.Carriere.database());
    storeLengths(data);
    transaction.commit();
}

void refreshCareerLengthsOfList(TData1 &data)
{
    db::Table &staff = data.Personnels;
    if (!staff.isActive() || staff.isEmpty())
        return;
    const QVariant mat = staff.field(u("Mat")).value();
    db::Transaction transaction(*data.Carriere.database());
    // storeLengths walks whatever Carriere holds, so this loop relies on that table following the
    // current staff row.
    for (staff.first(); !staff.eof(); staff.next())
        storeLengths(data);
    transaction.commit();
    // The walk ends past the last row; this returns to the member who was current before it.
    staff.locate(u("Mat"), mat);
}

void printCareerStatement(QWidget *parent, bool exams)
{
    TData1 &d = *Data1;
    db::Table &staff = d.Personnels;
    if (!staff.isActive() || staff.isEmpty())
        return;
    TPR_Dialog1 dialog(parent);
    dialog.setNumbered(true);
    // Leaving here on cancel comes before any length is stored or document number taken.
    if (dialog.showModal() != ui::ModalResult::Ok)
        return;
    refreshCareerLengths(d);

    const QString listFilter = staff.filter();
    const QVariant mat = staff.field(u("Mat")).value();
    const auto restore = [&] {
        staff.setFilter(listFilter);
        staff.locate(u("Mat"), mat);
    };
    // Both values are read before the new filter applies, giving for example "Mat=125 and
    // Nature=1".
    staff.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                    + QString::number(staff.field(u("Nature")).asInteger()));
    try {
        for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
                 &d.Carriere, &d.Remuns, &d.Societe, &d.IMP}) {
            if (!dataset->isActive())
                dataset->open();
        }
        if (exams) {
            // The exam form takes no document number and passes 0 instead.
            TPR_Etat281 form(d, 0, dialog.preparer());
            form.QuickRep2.preview();
        } else {
            const qint64 first = takeDocumentNumbers(d, dialog.firstNumber(), 1);
            TPR_Etat281 form(d, first, dialog.preparer());
            // TCarr may already be in use elsewhere: an open one is refreshed to pick up the new
            // lengths and left open, and only one opened here is closed again.
            const bool totalsOpen = d.TCarr.isActive();
            if (totalsOpen)
                d.TCarr.refresh();
            else
                d.TCarr.open();
            try {
                form.QuickRep1.preview();
            } catch (...) {
                if (!totalsOpen)
                    d.TCarr.close();
                throw;
            }
            if (!totalsOpen)
                d.TCarr.close();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace staff
