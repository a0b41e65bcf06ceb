/*
 * Previews the registers and the list of 1 October on report forms created for each print. The two
 * prints that take the dialog go through prepare, which picks the query text, writes dates and
 * numbers when asked, and leaves the query closed with dt set; the caller then sets the filter,
 * opens the query, previews and closes it. The exit register has its own query and needs no
 * dialog. The cut is derived each time from Ann1 of the Societe record, so query, numbering and
 * filter agree.
 */
#include "pupils/RegisterPrints.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "pupils/DLG1.h"
#include "pupils/Registers.h"
#include "pupils/SC_Etat081.h"
#include "pupils/SC_Etat1081.h"
#include "shell/Main1.h"

namespace pupils::registers {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

int firstYear()
{
    return int(Data1->Societe.field(u("Ann1")).asInteger());
}

// The data module's pupils and departures read again after a write.
void rereadPupils()
{
    TData1 &d = *Data1;
    for (db::Table *t : {&d.eleves, &d.ElevesTous, &d.Sorties, &d.Entrees}) {
        // Tables that are not open are skipped, so a print does not open them as a side effect.
        if (t->isActive())
            t->refresh();
    }
}

// The numbering the dialog asks for, and the query text the print then uses.
void prepare(TDLG1 &dialog, db::Query &octobre, bool entryDates)
{
    TData1 &d = *Data1;
    const int ann1 = firstYear();
    octobre.close();
    if (!dialog.renumber()) {
        octobre.setSql(sqlOf(Main1->Octobre2));
    } else {
        const Order order = dialog.byRegime() ? Order::ClassRegimeAlphabetic
                                              : Order::ClassAlphabetic;
        octobre.setSql(sqlOf(Main1->Octobre1, {orderLine(order)}));
        {
            db::Transaction transaction = d.Data.transaction();
            // Both order lines begin with DateEntree, so the dates must be written before renumber
            // runs; otherwise the numbers would follow the old dates.
            if (entryDates) {
                dialog.setSteps(entryDateSteps(d.Data));
                recomputeEntryDates(d.Data, ann1, d.Prefers.field(u("DateEntree")).asDate(),
                                    [&dialog] { dialog.step(); });
            } else {
                // One step for each row renumber will walk: the same query text and cut, without
                // the order line, which does not change a count.
                dialog.setSteps(d.Data.scalar(
                                          u("select count(*) from (")
                                          + sqlOf(Main1->Octobre1) + u(")"),
                                          {{u("dt"), cutDate(ann1)}})
                                    .toInt());
            }
            renumber(d.Data, Main1->Octobre1, order, ann1, [&dialog] { dialog.step(); });
            transaction.commit();
        }
        rereadPupils();
    }
    // Set after the branches because each of them replaces the query text that holds dt.
    octobre.setParam(u("dt"), cutDate(ann1));
}

} // namespace

void printEntryRegister(TDLG1 &dialog)
{
    TSC_Etat081 form;
    prepare(dialog, form.Octobre, false);
    form.Octobre.setFilter(QString());
    form.Octobre.open();
    form.QuickRep1.preview();
    form.Octobre.close();
}

void printPresentList(TDLG1 &dialog, report::Paper paper)
{
    const auto print = [&dialog](db::Query &octobre, report::Report &cover,
                                 report::Report &list) {
        prepare(dialog, octobre, true);
        // The cut written as stored, so the comparison holds whatever type the union gives.
        octobre.setFilter(u("DateEntree<'") + cutDate(firstYear()).toString(u("yyyy-MM-dd"))
                          + u("'"));
        // With Ann1 2025 the filter reads DateEntree<'2025-10-01': a pupil entered on 30 September
        // is listed, one entered on 1 October is not.
        octobre.setFiltered(true);
        octobre.open();
        cover.preview();
        list.preview();
        octobre.close();
        octobre.setFilter(QString());
    };
    // The two forms are separate types with the same member names, so print receives their query
    // and reports rather than the form.
    if (paper == report::Paper::A3) {
        TSC_Etat1081 form;
        print(form.Octobre, form.QuickRep4, form.QuickRep3);
    } else {
        TSC_Etat081 form;
        print(form.Octobre, form.QuickRep4, form.QuickRep3);
    }
}

void printExitRegister()
{
    TSC_Etat081 form;
    form.RegSortie.setParam(u("dt"), cutDate(firstYear()));
    form.RegSortie.open();
    form.QuickRep2.preview();
    form.RegSortie.close();
}

} // namespace pupils::registers
