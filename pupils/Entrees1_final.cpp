// The final registration of an admission: a new pupil with his code and numbers, or the new
// regime applied to the pupil.
#include "pupils/Entrees1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Interaction.h"
#include "pupils/ConfDiag1.h"
#include "pupils/Movements.h"
#include "pupils/Sorties1.h"
#include "shell/Main1_commands.h"


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

} // namespace

// Turns the current admission into a pupil or a regime change, as Sys0 says: null or 0 goes to
// registerTransfer, 1 to changeRegime, and another value does nothing. An empty register returns
// before a field is read.
void TEntrees1::FinalClick()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Entrees;
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    if (rows.isEmpty())
        return;
    // Whatever happens, no edit of the admission is left pending.
    const auto done = db::quietGuard([] {
        // Runs on every way out, exceptions included. After a successful post the row is no longer
        // in Edit or Insert, so the cancel touches just what a refusal or an error left open.
        if (Data1 && editing(Data1->Entrees))
            Data1->Entrees.cancel();
    });
    // Both paths set Valid as their last write, so a marked row has been through here. A second
    // run would insert the pupil again or give him another Ordre.
    if (rows.field(s("Valid")).asBoolean()) {
        ui::interaction().error(s("هذا التلميذ مسجل نهائيا من قبل"), this);
        return;
    }
    const qint64 kind = rows.field(s("Sys0")).asInteger();
    if (rows.field(s("Sys0")).isNull() || kind == 0)
        registerTransfer();
    else if (kind == 1)
        changeRegime();
}

// Fills the admission, asks for confirmation, then copies it into Eleves. Until the confirmation
// everything sits in the row's edit buffer, so a refusal costs one cancel and writes nothing.
void TEntrees1::registerTransfer()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Entrees;
    const int ann1 = schoolYear();
    // The running number after the highest of every level, then the first whose code no
    // pupil or departure holds.
    const qint64 candidate = pupils::moves::highest(d.Data, s("Eleves"), s("Num")) + 1;
    const int level = int(rows.field(s("Niv")).asInteger());
    const pupils::moves::FreeCode code =
        pupils::moves::firstFreeCode(d.Data, ann1, level, candidate);
    rows.edit();
    rows.field(s("Num")).setValue(code.num);
    // With no free code found, Mat keeps what the admission already holds.
    if (!code.mat.isEmpty())
        rows.field(s("Mat")).setAsString(code.mat);
    // The date has to be settled before the cut test below, which decides whether an Ordre is
    // given.
    if (rows.field(s("DateEntree")).isNull())
        rows.field(s("DateEntree")).setAsDate(shell::today());
    const bool after = pupils::moves::onOrAfterCut(rows.field(s("DateEntree")).asDate(), ann1);
    // A pupil who enters on or after the cut takes the next Ordre of the whole table: with 412 as
    // the highest he gets 413. An earlier one gets none here.
    if (after)
        rows.field(s("Ordre")).setValue(pupils::moves::highest(d.Data, s("Eleves"), s("Ordre")) + 1);

    TConfDiag1 &confirm = pupils::confDiag();
    confirm.bind(&d.S_Entrees, s("DateEntree"), s("تاريخ الدخول"));
    // The dialog is reached by reference and has just been bound to this admission, so its design
    // is put back on cancel and on error as well.
    const auto design = db::quietGuard([&confirm] { confirm.restoreDesign(); });
    if (confirm.showModal() != ui::ModalResult::Ok) {
        rows.cancel();
        return;
    }

    // The admission, the new pupil and the final mark together, or nothing.
    pupils::moves::inOneTransaction(d.Data, {&d.Entrees, &d.eleves}, [&] {
        rows.post();
        // The insert goes through a table of its own, not d.eleves. A fresh Table has no handlers,
        // so the data module's new-record handler is attached by hand before the insert.
        db::Table roll(&d.Data, s("Eleves"));
        roll.onNewRecord = [](db::Dataset &p) { Data1->elevesNewRecord(p); };
        roll.setFilter(s("Mat=") + db::filterLiteral(rows.field(s("Mat")).asString()));
        roll.setFiltered(true);
        roll.open();
        roll.insert();
        pupils::moves::copyFields(rows, roll, pupils::moves::admissionPupilFields());
        const QDate entered = rows.field(s("DateEntree")).asDate();
        // Before the cut the pupil's file takes the entry date kept in Prefers, while the
        // admission keeps the date typed.
        if (pupils::moves::onOrAfterCut(entered, ann1))
            roll.field(s("DateEntree")).setAsDate(entered);
        else
            roll.field(s("DateEntree")).setValue(d.Prefers.field(s("DateEntree")).value());
        roll.field(s("ObsEntree")).setValue(rows.field(s("ObsEntree")).value());
        roll.field(s("AvisEntree")).setValue(rows.field(s("AvisEntree")).value());
        roll.post();
        // The row was posted above, so it needs a new edit for the mark. It comes after the
        // pupil's post: a failed insert never reaches it.
        rows.edit();
        rows.field(s("Valid")).setValue(true);
        rows.post();
    });
    // The new row was written through roll, so these two tables must read again to show it; a
    // closed one is left closed.
    for (db::Table *t : {&d.eleves, &d.ElevesTous}) {
        if (t->isActive())
            t->refresh();
    }
    showCount();
    ui::interaction().information(
        s("تم تسجيل التلميذ بنجاح               \rعليك بإدخال بقية المعلومات المتعلقة به ضمن "
          "ملف التلميذ"),
        this);
}

// Applies the admission's regime to an existing pupil, then offers the matching departure. The
// pupil must be found first, since the edits below go to the current row of d.eleves.
void TEntrees1::changeRegime()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Entrees;
    const int ann1 = schoolYear();
    // The row stays in edit after this. If the pupil is not found, the guard in FinalClick drops
    // the date again.
    if (rows.field(s("DateEntree")).isNull()) {
        rows.edit();
        rows.field(s("DateEntree")).setAsDate(shell::today());
    }
    const QVariant mat = rows.field(s("Mat")).value();
    if (!locatePupilOrSay(rows, s("لم يغير نظام التلميذ")))
        return;
    const QDate entered = rows.field(s("DateEntree")).asDate();
    const bool after = pupils::moves::onOrAfterCut(entered, ann1);

    // The pupil's new regime and the final mark together, or nothing.
    pupils::moves::inOneTransaction(d.Data, {&d.Entrees, &d.eleves}, [&] {
        d.eleves.edit();
        d.eleves.field(s("Sys")).setValue(rows.field(s("Sys")).value());
        if (after) {
            d.eleves.field(s("Ordre"))
                .setValue(pupils::moves::highest(d.Data, s("Eleves"), s("Ordre")) + 1);
        }
        d.eleves.post();
        // The row is already in edit when the date was filled in above, and in browse when it was
        // there from the start.
        if (!editing(rows))
            rows.edit();
        rows.field(s("Valid")).setValue(true);
        rows.post();
    });

    // The exit document that goes with the change.
    offerMirror({d.Sorties, "Sorties", "DateSortie", "NumSortie",
                 "هل تريد إنجاز وثيقة الخروج المرافقة لتغيير النظام بالنسبة لهذا التلميذ ؟",
                 "تم إنجاز وثيقة الخروج رقم :"},
                mat, entered, [&rows, entered](db::Dataset &departure) {
                    // The pupil's copy comes first, so the regime fields, dates and remarks
                    // written after it stand whatever copyPupil has put there.
                    TSorties1::copyPupil(Data1->eleves, departure);
                    for (const char *field : {"Sys0", "Sys2", "Sys", "ObsEco"})
                        departure.field(s(field)).setValue(rows.field(s(field)).value());
                    departure.field(s("DateSortie")).setAsDate(entered);
                    departure.field(s("DateAnonce")).setAsDate(entered);
                    departure.field(s("ObsSortie")).setValue(rows.field(s("ObsEntree")).value());
                    departure.field(s("AvisSortie")).setValue(rows.field(s("AvisEntree")).value());
                });
}
