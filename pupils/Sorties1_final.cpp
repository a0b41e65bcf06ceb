// The final deletion of a departure (the pupil struck off with his grades archived, or his new
// regime applied) and the reintegration that undoes it.
#include "pupils/Sorties1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Interaction.h"
#include "pupils/ConfDiag1.h"
#include "pupils/Movements.h"
#include "shell/Main1_commands.h"

#include <QPushButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

const char *const regimeChanged = "تم تغيير نظام  التلميذ بنجاح";

// What other windows show of the pupils and their grades, read again after a move.
void refreshPupils(TData1 &d)
{
    for (db::Dataset *rows : {static_cast<db::Dataset *>(&d.eleves),
                              static_cast<db::Dataset *>(&d.ElevesTous),
                              static_cast<db::Dataset *>(&d.Notes),
                              static_cast<db::Dataset *>(&d.Note_Lig)}) {
        if (rows->isActive())
            rows->refresh();
    }
}

void markFinal(db::Table &rows, bool final)
{
    if (!editing(rows))
        rows.edit();
    if (final && rows.field(s("DateSortie")).isNull())
        rows.field(s("DateSortie")).setAsDate(shell::today());
    rows.field(s("Valid")).setValue(final);
    rows.post();
}

} // namespace

void TSorties1::FinalDeleteClick()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    if (rows.isEmpty())
        return;
    TConfDiag1 &confirm = pupils::confDiag();
    const auto design = db::quietGuard([&confirm] {
        confirm.restoreDesign();
        confirm.OKBtn->setText(s("تسجيل"));
    });
    if (rows.field(s("Valid")).asBoolean()) {
        ui::interaction().error(s("هذا التلميذ قد تم حذفه نهائيا"), this);
        return;
    }
    const qint64 kind = rows.field(s("Sys0")).asInteger();
    if (rows.field(s("Sys0")).isNull() || kind == 0)
        strikeOff();
    else if (kind == 1)
        applyNewRegime();
}

void TSorties1::strikeOff()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    TConfDiag1 &confirm = pupils::confDiag();
    // Told before the date is asked for: a pupil not on the roll is not struck off.
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    if (!locatePupilOrSay(rows, s("لم يحذف التلميذ")))
        return;
    confirm.bind(&d.S_Sorties, s("DateSortie"), s("تاريخ الخروج"));
    confirm.OKBtn->setText(s("حــذف"));
    const auto pending = db::quietGuard([] {
        if (Data1 && editing(Data1->Sorties))
            Data1->Sorties.cancel();
    });
    if (confirm.showModal() != ui::ModalResult::Ok)
        return;
    const QString mat = rows.field(s("Mat")).asString();

    // The archive, the pupil struck off and the final mark together, or nothing.
    pupils::moves::inOneTransaction(d.Data, {&d.Sorties, &d.eleves}, [&] {
        pupils::moves::archiveGrades(d.Data, mat);
        markFinal(rows, true);
        // Last, for the pupil's photo goes with his record.
        d.eleves.remove();
    });
    refreshPupils(d);
    ui::interaction().information(s("تم حذف التلميذ بنجاح"), this);
}

void TSorties1::applyNewRegime()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    d.eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    if (!locatePupilOrSay(rows, s("لم يغير نظام التلميذ")))
        return;
    pupils::moves::inOneTransaction(d.Data, {&d.Sorties, &d.eleves}, [&] {
        d.eleves.edit();
        d.eleves.field(s("Sys")).setValue(rows.field(s("Sys")).value());
        d.eleves.post();
        markFinal(rows, true);
    });
    // The admission document that goes with the change.
    const QDate left = rows.field(s("DateSortie")).asDate();
    offerMirror({d.Entrees, "Entrees", "DateEntree", "NumEntree",
                 "هل تريد إنجاز وثيقة الدخول المرافقة لتغيير النظام بالنسبة لهذا التلميذ ؟",
                 "تم إنجاز وثيقة الدخول رقم :"},
                rows.field(s("Mat")).value(), left, [&rows, left](db::Dataset &admission) {
                    pupils::moves::copyFields(
                        rows, admission,
                        {s("Mat"), s("Niv"), s("NumClass"), s("Ordre"), s("Nom"), s("Prenom"),
                         s("Ness"), s("Dtness"), s("AnnNess"), s("Lieuness"), s("Sex"),
                         s("Sys0"), s("Sys2"), s("Sys"), s("ObsEco")});
                    admission.field(s("DateEntree")).setAsDate(left);
                    admission.field(s("ObsEntree")).setValue(rows.field(s("ObsSortie")).value());
                    admission.field(s("AvisEntree")).setValue(rows.field(s("AvisSortie")).value());
                });
}

void TSorties1::ReintegrateClick()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    if (rows.isEmpty())
        return;
    TConfDiag1 &confirm = pupils::confDiag();
    const auto design = db::quietGuard([&confirm] { confirm.restoreDesign(); });
    const auto pending = db::quietGuard([] {
        if (Data1 && editing(Data1->Sorties))
            Data1->Sorties.cancel();
    });
    if (rows.field(s("Sys0")).asInteger() != 0)
        reintegrateRegime();
    else
        reintegrateTransfer();
}

void TSorties1::reintegrateRegime()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    db::Table roll(&d.Data, s("Eleves"));
    roll.setIndexFieldNames(s("Mat"));
    roll.open();
    if (!roll.findKey({rows.field(s("Mat")).value()})) {
        ui::interaction().error(s("لم يعد التلميذ إلى نظامه السابق: لا يوجد تلميذ رمزه «%1»")
                                    .arg(rows.field(s("Mat")).asString()),
                                this);
        return;
    }
    pupils::moves::inOneTransaction(d.Data, {&d.Sorties, &d.eleves}, [&] {
        roll.edit();
        // Undoing the change gives the pupil back the regime he had before it.
        roll.field(s("Sys")).setValue(rows.field(s("Sys2")).value());
        roll.post();
        markFinal(rows, false);
    });
    refreshPupils(d);
    ui::interaction().information(s(regimeChanged), this);
}

void TSorties1::reintegrateTransfer()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sorties;
    TConfDiag1 &confirm = pupils::confDiag();
    confirm.bind(&d.S_Sorties, s("DateSortie"), s("تاريخ الخروج"));
    if (confirm.showModal() != ui::ModalResult::Ok)
        return;
    if (!rows.field(s("Valid")).asBoolean())
        return;
    const QString oldMat = rows.field(s("Mat")).asString();
    const int level = int(rows.field(s("Niv")).asInteger());
    const int classNumber = int(rows.field(s("NumClass")).asInteger());

    db::Table roll(&d.Data, s("Eleves"));
    roll.setIndexFieldNames(s("Mat"));
    roll.open();
    qint64 num = rows.field(s("Num")).asInteger();
    QString mat = oldMat;
    if (roll.findKey({oldMat})) {
        // Another pupil holds the code now: the next running number after the highest, and
        // its code at his level, passing over codes a pupil or a departure holds.
        const pupils::moves::FreeCode code = pupils::moves::firstFreeCode(
            d.Data, schoolYear(), level, pupils::moves::highest(d.Data, s("Eleves"), s("Num")) + 1);
        num = code.num;
        mat = code.mat;
        const QString text = s("رمز التلميذ أستعمل لتلميذ آخر سوف يتم إعادة إدماجه تحت رمز آخر\r")
                             + mat;
        if (ui::interaction().message(text, ui::Icon::Error, {ui::Button::Ok, ui::Button::Cancel},
                                      this)
            != ui::Button::Ok)
            return;
    }

    // The pupil back on the roll with his data and grades, and the departure no longer
    // final, together or not at all.
    pupils::moves::inOneTransaction(d.Data, {&d.Sorties, &d.eleves}, [&] {
        roll.insert();
        roll.field(s("Num")).setValue(num);
        roll.field(s("Mat")).setAsString(mat);
        roll.post();
        AnnulerEleve(roll);
        AnnulerNote(mat, level, classNumber);
        markFinal(rows, false);
    });
    refreshPupils(d);
    ui::interaction().information(s("لقد تم إعادة إدماج التلميذ بنجاح"), this);
}

void TSorties1::AnnulerEleve(db::Dataset &pupil)
{
    pupil.edit();
    pupils::moves::copyFields(Data1->Sorties, pupil, pupils::moves::reintegrationFields());
    pupil.post();
}

void TSorties1::AnnulerNote(const QString &mat, int level, int classNumber)
{
    const QString oldMat = Data1->Sorties.field(s("Mat")).asString();
    pupils::moves::restoreGrades(Data1->Data, oldMat, mat, level, classNumber);
}
