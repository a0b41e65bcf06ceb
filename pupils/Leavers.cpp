/*
 * Moves pupils between the roll and the leavers register, both reached through the shared data
 * module. Striking off deletes the pupil from the roll and marks the register record;
 * reintegration inserts a pupil from the register record and removes that record. Each pair of
 * writes shares one transaction, so the two tables change together. Both operations act on the
 * register's current row, which the caller must have positioned first.
 */
#include "pupils/Leavers.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/ui/Interaction.h"

#include <QDateTime>
#include <QScopeGuard>

namespace pupils::leavers {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

const QStringList &copiedFields()
{
    static const QStringList fields = QStringLiteral(
        "Mat,Niv,NumClass,Ordre,Num,Nom,Prenom,Ness,Dtness,AnnNess,Lieuness,Sex,Natio,Langue1,"
        "Langue2,Andicap,TypeAndicap,Malade,TypeMalade,Bourse,TypeBourse,TauxBourse,Sys,"
        "DernierEts,FrereMas,FrereFim,Classement,FrerePrim,FrereSeco,FrereUniv,FilsEnseg,Pere,"
        "CinPere,FoncPere,Mere,FoncMere,VieParents,PrisEnCharge,Cause,Pauvre,Resp,CinResp,"
        "Adresse,Tel,Culturel,Redoublant,Disponse,Maladie,ReClass,Pauv_cat,Madm7,DtDosBEF,"
        "NumDosBEF,BEF,DtBEF,Regle,C_W_N,DateSortie,NumSortie,ObsSortie,AvisSortie,FoncFils,"
        "Disp").split(QLatin1Char(','));
    return fields;
}

// A name missing from either dataset is skipped without error, so the two tables need not have the
// same structure. Nothing is posted here; that stays with the caller.
void copyFields(db::Dataset &from, db::Dataset &to)
{
    for (const QString &name : copiedFields()) {
        db::Field *source = from.findField(name);
        db::Field *target = to.findField(name);
        if (source && target)
            target->setValue(source->value());
    }
}

// Moves the register's cursor to its last record and leaves it there, so the result follows the
// dataset's current order: a last NumSortie of 41 gives 42.
int nextExitNumber(db::Dataset &register7)
{
    if (register7.isEmpty())
        return 1;
    register7.last();
    return int(register7.field(u("NumSortie")).asInteger()) + 1;
}

// The entry year is counted back from ann1 by level, and levels 8 and 9 count like 2 and 3. For
// level 3, num 57 and ann1 2024 the year is 2022, giving "22/0057". Four digits is a minimum
// width, so 12345 is written in full.
QString reintegrationCode(int level, int num, int ann1)
{
    int year = 0;
    switch (level) {
    case 1:
        year = ann1;
        break;
    case 2:
    case 8:
        year = ann1 - 1;
        break;
    case 3:
    case 9:
        year = ann1 - 2;
        break;
    case 4:
        year = ann1 - 3;
        break;
    default:
        return {};
    }
    return QStringLiteral("%1/%2")
        .arg(year % 100, 2, 10, QLatin1Char('0'))
        .arg(num, 4, 10, QLatin1Char('0'));
}

bool strikeOff(QWidget *parent)
{
    TData1 &d = *Data1;
    db::Table &leavers = d.Sortie7;
    if (leavers.isEmpty())
        return false;
    if (leavers.field(u("Valid")).asBoolean()) {
        ui::interaction().error(u("هذا التلميذ قد تم حذفه نهائيا"), parent);
        return false;
    }
    // The whole code: an empty or shortened code must never find someone else.
    const QString mat = leavers.field(u("Mat")).asString();
    // Besides checking that the pupil exists, locate puts the cursor of eleves on him, and the
    // remove() further down deletes that current row. Nothing between the two may move this
    // cursor.
    if (mat.isEmpty() || !d.eleves.isActive() || !d.eleves.locate(u("Mat"), mat)) {
        ui::interaction().error(
            mat.isEmpty() ? u("لم يحذف التلميذ: لا رمز له في سجل المغادرين")
                          : u("لم يحذف التلميذ: لا يوجد تلميذ رمزه «%1» في قسمه").arg(mat),
            parent);
        return false;
    }
    // Whatever stops the deletion leaves the register record as it was: a record in browse
    // goes back to browse, one the user was editing keeps his input without the date and mark
    // set here, so that no later leave stores "struck off" for a pupil still on the roll.
    const bool wasEditing = leavers.isEditing();
    // Both values are read before edit() and before the date is filled in, as restore needs them
    // to put back a record the user was already editing.
    const QVariant dateBefore = leavers.field(u("DateSortie")).value();
    const QVariant validBefore = leavers.field(u("Valid")).value();
    const auto restore = [&] {
        db::runQuietly([&] {
            if (!leavers.isEditing())
                return;
            if (!wasEditing) {
                leavers.cancel();
                return;
            }
            leavers.field(u("DateSortie")).setValue(dateBefore);
            leavers.field(u("Valid")).setValue(validBefore);
        });
    };
    // Covers exits by an exception other than db::Error, which the handler below does not catch.
    auto undo = qScopeGuard(restore);
    try {
        db::Transaction transaction = d.Data.transaction();
        leavers.edit();
        // A date already entered is kept; today's is only the default.
        if (leavers.field(u("DateSortie")).isNull())
            leavers.field(u("DateSortie")).setValue(QDateTime::currentDateTime().date());
        d.eleves.remove();
        leavers.field(u("Valid")).setValue(true);
        leavers.post();
        transaction.commit();
    } catch (const db::Error &error) {
        // The pupil stays on the roll.
        db::runQuietly([&d] { d.eleves.refresh(); });
        // The guard is dismissed and restore called by hand, so that it runs once and the record
        // is already back in its former state while the message is shown.
        undo.dismiss();
        restore();
        ui::interaction().error(u("لم يحذف التلميذ: ") + error.message(), parent);
        return false;
    }
    // The deletion is committed, so the record must keep its date and mark.
    undo.dismiss();
    ui::interaction().information(u("تم حذف التلميذ بنجاح"), parent);
    return true;
}

bool reintegrate(QWidget *parent)
{
    TData1 &d = *Data1;
    db::Table &leavers = d.Sortie7;
    db::Table &pupils = d.ElevesTous;
    if (leavers.isEmpty() || !leavers.field(u("Valid")).asBoolean())
        return false;
    // Pending input is posted first, so that the values copied to the roll are the ones stored in
    // the register.
    if (leavers.isEditing())
        leavers.post();
    const QString mat = leavers.field(u("Mat")).asString();
    pupils.setFilter(QString());
    // Asks the table itself rather than a dataset, whose filter or master link could hide the
    // pupil now holding the code.
    const bool taken = !d.Data.scalar(u("select Mat from Eleves where Mat=:mat"),
                                      {{u("mat"), mat}}).isNull();
    int num = 0;
    QString newCode;
    if (taken) {
        // One above the highest number in use: 1250 gives 1251, and coalesce makes an empty table
        // give 1.
        num = d.Data.scalar(u("select coalesce(max(Num), 0) + 1 from Eleves")).toInt();
        pupils.setIndexFieldNames(u("Niv;NumClass;Mat"));
        const ui::Button answer = ui::interaction().message(
            u("رمز التلميذ أستعمل لتلميذ آخر سوف يتم إعادة إدماجه تحت رمز آخر") + u("\n")
                + u("  -  ") + QString::number(num) + u("  -  "),
            ui::Icon::Error, {ui::Button::Ok, ui::Button::Cancel}, parent);
        if (answer != ui::Button::Ok)
            return false;
        const int level = int(leavers.field(u("Niv")).asInteger());
        newCode = reintegrationCode(level, num, int(d.Societe.field(u("Ann1")).asInteger()));
    }
    {
        db::Transaction transaction = d.Data.transaction();
        try {
            pupils.insert();
            copyFields(leavers, pupils);
            if (taken) {
                // Must follow copyFields, which has just written the register's own Num and Mat
                // into the new row.
                pupils.field(u("Num")).setValue(num);
                if (!newCode.isEmpty())
                    pupils.field(u("Mat")).setValue(newCode);
            }
            pupils.post();
            leavers.remove();
            transaction.commit();
        } catch (...) {
            // Leaves the pupils dataset out of insert mode before the error goes on to the caller,
            // which has to handle it: unlike strikeOff, no message is shown here.
            if (pupils.isEditing())
                pupils.cancel();
            throw;
        }
    }
    ui::interaction().information(u("لقد تم إعادة إدماج التلميذ بنجاح"), parent);
    return true;
}

} // namespace pupils::leavers
