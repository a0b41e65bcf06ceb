/*
 * Prints one member's absences or lateness for a period chosen in a dialog. Both entry points go
 * through printRecord(), which borrows the data module's shared tables: it notes their state,
 * filters them for the preview and puts them back afterwards. The current row of Personnels
 * decides whose record is printed, so the caller must be on that member.
 */
#include "staff/StaffRecords.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Form.h"
#include "staff/PR_Diag751.h"
#include "staff/PR_Etat371.h"


namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A date as the table filters below take it, quoted and day first: '05/03/2024'.
QString literal(const QDate &date)
{
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char('\'');
}

// The school side starts from the school's start date, the administration from 1 January.
QDate proposedStart(TData1 &d, bool schoolSide)
{
    if (schoolSide) {
        // Prefers may not be open yet; it is opened here and left open. An empty table or a blank
        // date falls through to 1 January of Ann1.
        if (!d.Prefers.isActive())
            d.Prefers.open();
        const QDate start = d.Prefers.isEmpty() ? QDate()
                                                : d.Prefers.field(u("DateEntree")).asDate();
        if (start.isValid())
            return start;
    }
    return QDate(int(d.Societe.field(u("Ann1")).asInteger()), 1, 1);
}

bool printRecord(bool absences, QWidget *parent, const QDate &today, bool schoolSide)
{
    TData1 &d = *Data1;
    if (!d.Personnels.isActive() || d.Personnels.isEmpty())
        return false;
    QDate first;
    QDate last;
    {
        TPR_Diag751 dialog(proposedStart(d, schoolSide), today, parent);
        if (dialog.showModal() != ui::ModalResult::Ok)
            return false;
        first = dialog.first();
        last = dialog.last();
    }

    db::Table &rows = absences ? d.Absences : d.Retards;
    // Opened for the print when no page of the file shows them.
    const bool wasOpen = rows.isActive();
    // Filter, number and kind are read before anything is changed, since the restoring code and
    // the member's filter below both need the values of the list as the user had it.
    const QString staffFilter = d.Personnels.filter();
    const QVariant mat = d.Personnels.field(u("Mat")).value();
    const QVariant nature = d.Personnels.field(u("Nature")).value();
    // Set up before the first filter is touched, so that an error while opening or previewing also
    // leads back to the old state. The list's filter goes back before locate(), which could
    // otherwise search only the narrowed list.
    const auto restore = db::quietGuard([&] {
        try {
            rows.onFilterRecord = nullptr;
            rows.setFilter(QString());
            d.Personnels.setFilter(staffFilter);
            d.Personnels.locate(u("Mat"), mat);
            if (!wasOpen)
                rows.close();
        } catch (const db::Error &) {
            // the list shows what it can; the print is over
        }
    });
    if (!wasOpen)
        rows.open();
    if (absences) {
        // Every absence overlapping the period, one still running (no end) included.
        rows.onFilterRecord = [first](db::Dataset &row, bool &accept) {
            // Together with the filter on Debut this tests for overlap. For 1 to 31 March, an
            // absence from 20 February to 3 March is kept, as it ends after the 1st; one ending on
            // 28 February is not.
            const QDate end = row.field(QStringLiteral("Fin")).asDate();
            accept = !end.isValid() || end >= first;
        };
        rows.setFilter(u("Debut<=") + literal(last));
    } else {
        // Lateness has a single date, so the filter can hold both limits, each included.
        rows.setFilter(u("Dretard<=") + literal(last) + u(" and Dretard>=") + literal(first));
    }
    // Number and kind together narrow the list to the member being printed.
    d.Personnels.setFilter(u("Mat=") + QString::number(mat.toLongLong()) + u(" and Nature=")
                           + QString::number(nature.toLongLong()));
    TPR_Etat371 form(d, first, last);
    (absences ? form.QuickRep1 : form.QuickRep2).preview();
    return true;
}

} // namespace

bool printAbsenceRecord(QWidget *parent, const QDate &today, bool schoolSide)
{
    return printRecord(true, parent, today, schoolSide);
}

bool printLatenessRecord(QWidget *parent, const QDate &today, bool schoolSide)
{
    return printRecord(false, parent, today, schoolSide);
}

} // namespace staff
