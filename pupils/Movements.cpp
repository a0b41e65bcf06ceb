/*
 * Supports moving a pupil in and out of the school: it splits registers at 1 October, finds free
 * numbers and codes, copies pupil fields, and carries grades between the year's tables and the
 * archive. Field names come from fixed lists written in a short brace notation, which is unfolded
 * once and then drives both row copies and generated SQL. Archiving copies the grades before
 * deleting them, and restoring does the reverse under a possibly different code. Neither opens a
 * transaction itself, so callers run them inside inOneTransaction, which also resynchronises the
 * open datasets after a failure.
 */
#include "pupils/Movements.h"

#include "platform/db/BatchMove.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Interaction.h"
#include "pupils/eleve1.h"

namespace pupils::moves {

namespace {

// Decodes as UTF-8 because some literals are not ASCII, such as the field names starting with
// "N_ObsConseillé" and the Arabic messages.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// "Sm{1-3}" stands for Sm1, Sm2, Sm3; "Dm{1-3}T{1-3}" for the nine.
QStringList expand(std::initializer_list<const char *> names)
{
    // Each pass unfolds the leftmost brace of every form, and passes repeat until one finds no
    // brace. "Dm{1-3}T{1-3}" becomes Dm1T{1-3}, Dm2T{1-3}, Dm3T{1-3}, then Dm1T1 to Dm3T3; a third
    // pass changes nothing and ends the loop. Names keep the order in which they were listed.
    QStringList out;
    for (const char *name : names) {
        QStringList forms{s(name)};
        for (;;) {
            QStringList next;
            bool more = false;
            for (const QString &form : forms) {
                const int open = form.indexOf(QLatin1Char('{'));
                if (open < 0) {
                    next << form;
                    continue;
                }
                more = true;
                const int close = form.indexOf(QLatin1Char('}'), open);
                // The braces must hold two whole numbers joined by a dash, since both halves are
                // indexed without a check. Both bounds are included, and a first bound above the
                // second would drop the name altogether.
                const QStringList range = form.mid(open + 1, close - open - 1)
                                              .split(QLatin1Char('-'));
                for (int i = range[0].toInt(); i <= range[1].toInt(); ++i)
                    next << form.left(open) + QString::number(i) + form.mid(close + 1);
            }
            forms = next;
            if (!more)
                break;
        }
        out << forms;
    }
    return out;
}

// The double quotes let a column such as Order, which is also an SQL keyword, stand in the
// generated statements.
QString quoted(const QStringList &names)
{
    QStringList out;
    for (const QString &name : names)
        out << QLatin1Char('"') + name + QLatin1Char('"');
    return out.join(QLatin1Char(','));
}

// What the archive keeps of a results record and of a grade line.
const QStringList &archivedResults()
{
    static const QStringList fields = expand(
        {"Mat", "Niv", "Nom", "NumClass", "Annee", "Sm{1-3}", "Smcf{1-3}", "SCoof{1-3}",
         "N_Ijaza{1-3}", "N_ObsConsProf{1-3}", "N_ObsConseillé{1-3}", "N_DesConsProf",
         "N_Lyce", "Abs{1-3}", "N_ChoixEleve1", "N_ChoixEleve2", "N_ChoixCons1",
         "N_ChoixCons2", "N_ChoixFinal", "N_DesisFinal", "N_choixT1T2", "M_BEF", "M_Pass",
         "Ml", "Ms", "NumL", "NumS", "SMA", "Pass", "SMT{1-3}", "SMT12", "Pos", "M{1-3}", "MA",
         "PosT{1-3}", "PosA{1-3}", "PosT", "PosA", "Cl", "Cs", "NbT{1-3}", "NbA{1-3}"});
    return fields;
}

// With the teachers' remarks, which the departing card and the career page print.
const QStringList &archivedLines()
{
    static const QStringList fields = expand(
        {"Mat", "Niv", "NumClass", "Matiere", "Order", "Annee", "Coof{1-3}", "A{1-3}",
         "B{1-3}", "D{1-3}", "C{1-3}", "Profs", "N_Obs{1-3}", "Obs{1-3}", "Enom", "Eprenom",
         "Abs{1-3}", "M{1-3}", "MA", "sex", "Redoublant", "P", "Dm{1-3}", "Dm{1-3}T{1-3}",
         "Ecris{1-3}", "Orale{1-3}", "Outils{1-3}", "Abs1b", "Abs2b", "Abs3b", "Abs1d", "Abs2d",
         "Abs3d", "Abs1c", "Abs2c", "Abs3c", "ordre"});
    return fields;
}

// What a reintegration takes back from the archive, besides the pupil's code, level and
// class (and, for the results record, his name).
const QStringList &restoredResults()
{
    // Cl and Cs are archived but absent here, so a reintegrated record does not get them back from
    // the archive. Mat, Niv, NumClass and Nom are absent because restoreGrades supplies them
    // itself; listing one here would name the column twice in its insert.
    static const QStringList fields = expand(
        {"Annee", "Sm{1-3}", "Smcf{1-3}", "SCoof{1-3}", "N_Ijaza{1-3}", "N_ObsConsProf{1-3}",
         "N_ObsConseillé{1-3}", "N_DesConsProf", "N_Lyce", "Abs{1-3}", "N_ChoixEleve1",
         "N_ChoixEleve2", "N_ChoixCons1", "N_ChoixCons2", "N_ChoixFinal", "N_DesisFinal",
         "N_choixT1T2", "M_BEF", "ML", "MS", "NumL", "NumS", "SMA", "PASS", "SMT{1-3}",
         "SMT12", "pos", "M{1-3}", "MA", "PosT{1-3}", "PosA{1-3}", "PosT", "PosA",
         "NbT{1-3}", "NbA{1-3}"});
    return fields;
}

const QStringList &restoredLines()
{
    // Abs1 to Abs3, sex and Redoublant are archived but not taken back. Order and Ordre are two
    // separate columns, and both are needed.
    static const QStringList fields = expand(
        {"Matiere", "Order", "Annee", "Coof{1-3}", "D{1-3}", "C{1-3}", "Profs", "N_Obs{1-3}",
         "Obs{1-3}", "Enom", "Eprenom", "Abs1b", "Abs2b", "Abs3b", "Abs1d", "Abs2d", "Abs3d",
         "Abs1c", "Abs2c", "Abs3c", "M{1-3}", "MA", "P", "A{1-3}", "B{1-3}", "Dm{1-3}",
         "Dm{1-3}T{1-3}", "Ecris{1-3}", "Orale{1-3}", "Outils{1-3}", "Ordre"});
    return fields;
}

// The fields both tables have: in a folder whose upgrade has not run yet (another workstation
// was writing at the start) the sheets or the archive lack the council's counts.
QStringList heldByBoth(db::Database &school, const QString &from, const QString &to,
                       const QStringList &fields)
{
    // Reads both table definitions on each call, so the result follows the folder actually open.
    // The order of fields is kept, and a name missing on either side is left out silently.
    const db::TableDef source = school.tableDef(from);
    const db::TableDef destination = school.tableDef(to);
    QStringList held;
    for (const QString &name : fields) {
        if (source.field(name) && destination.field(name))
            held << name;
    }
    return held;
}

} // namespace

void inOneTransaction(db::Database &school, const QList<db::Dataset *> &shown,
                      const std::function<void()> &work)
{
    try {
        // Local to the try block, so it is already destroyed when the handler below runs. The
        // refreshes therefore read the database after the transaction has ended, not in the middle
        // of it.
        db::Transaction transaction(school);
        work();
        transaction.commit();
    } catch (...) {
        for (db::Dataset *rows : shown) {
            try {
                // A pending edit or insert is dropped before the refresh, so that the reread does
                // not meet a half-entered row. Each dataset has its own try, so a db::Error from
                // one does not keep the next from being refreshed.
                if (rows->state() == db::State::Edit || rows->state() == db::State::Insert)
                    rows->cancel();
                if (rows->isActive())
                    rows->refresh();
            } catch (const db::Error &) {
                // The failure told is the operation's.
            }
        }
        // Rethrows the exception that came out of work or commit; those caught inside the loop are
        // finished with by now.
        throw;
    }
}

QDate octoberCut(int ann1)
{
    return QDate(ann1, 10, 1);
}

bool onOrAfterCut(const QDate &date, int ann1)
{
    return date.isValid() && date >= octoberCut(ann1);
}

QString beforeCutFilter(const QString &dateField, int ann1)
{
    // The date is written day first, and its day and month repeat those of octoberCut, so the two
    // must change together. With the >= of afterCutFilter, a dated row falls in exactly one of the
    // two periods.
    return dateField + s("<'01/10/") + QString::number(ann1) + s("'");
}

QString afterCutFilter(const QString &dateField, int ann1)
{
    return dateField + s(">='01/10/") + QString::number(ann1) + s("'");
}

// The coalesce turns the null that max gives on an empty table into 0, so a caller adding one
// starts numbering at 1.
qint64 highest(db::Database &school, const QString &table, const QString &field)
{
    // Names come from the code, never from the user.
    return school
        .scalar(s("select coalesce(max(\"%1\"), 0) from \"%2\"").arg(field, table))
        .toLongLong();
}

bool codeTaken(db::Database &school, const QString &mat)
{
    const QVariantMap code{{s("m"), mat}};
    // Departures are asked first, and the pupils are queried only when no departure holds the
    // code.
    return school.scalar(s("select count(*) from Sorties where Mat=:m"), code).toInt() > 0
           || school.scalar(s("select count(*) from Eleves where Mat=:m"), code).toInt() > 0;
}

FreeCode firstFreeCode(db::Database &school, int ann1, int level, qint64 from)
{
    // Has no upper limit: it stops at the first free code. From 12, with the codes of 12 and 13
    // taken, it returns 14. Nothing is reserved, so the code stays free for others until a row
    // carrying it is stored.
    for (qint64 num = from;; ++num) {
        const QString mat = Televe1::registrationCode(ann1, level, int(num));
        // An empty code ends the search before any query; without this test, a level that has no
        // code would be looked up in the tables as an empty Mat.
        if (mat.isEmpty() || !codeTaken(school, mat))
            return {num, mat};
    }
}

const QStringList &departureCopyFields()
{
    // The entry details (DateEntree, NumEntree, ObsEntree, AvisEntree) travel with the pupil, so
    // the departure still tells how he came in.
    static const QStringList fields = expand(
        {"Mat", "Niv", "NumClass", "Ordre", "Num", "Nom", "Prenom", "Ness", "Dtness",
         "AnnNess", "Lieuness", "Sex", "Natio", "Langue1", "Langue2", "Andicap", "TypeAndicap",
         "Malade", "TypeMalade", "Bourse", "TypeBourse", "TauxBourse", "Sys", "DernierEts",
         "FrereMas", "FrereFim", "Classement", "FrerePrim", "FrereSeco", "FrereUniv",
         "FilsEnseg", "Pere", "CinPere", "FoncPere", "Mere", "FoncMere", "VieParents",
         "PrisEnCharge", "Cause", "Pauvre", "Resp", "CinResp", "Adresse", "Tel", "Culturel",
         "Redoublant", "Disponse", "Maladie", "ReClass", "Pauv_cat", "Madm7", "DtDosBEF",
         "NumDosBEF", "BEF", "DtBEF", "Regle", "C_W_N", "DateEntree", "NumEntree",
         "ObsEntree", "AvisEntree", "FoncFils", "Disp", "N_6eme"});
    return fields;
}

const QStringList &reintegrationFields()
{
    // Mat and Num are left out, so copying these fields leaves the pupil's own code and number
    // untouched. The exit details are taken in place of the entry ones.
    static const QStringList fields = expand(
        {"Niv", "NumClass", "Ordre", "Nom", "Prenom", "Ness", "Dtness", "AnnNess", "Lieuness",
         "Sex", "Natio", "Langue1", "Langue2", "Andicap", "TypeAndicap", "Malade",
         "TypeMalade", "Bourse", "TypeBourse", "TauxBourse", "Sys", "DernierEts", "FrereMas",
         "FrereFim", "Classement", "FrerePrim", "FrereSeco", "FrereUniv", "FilsEnseg", "Pere",
         "CinPere", "FoncPere", "Mere", "FoncMere", "VieParents", "PrisEnCharge", "Cause",
         "Pauvre", "Resp", "CinResp", "Adresse", "Tel", "Culturel", "Redoublant", "Disponse",
         "Maladie", "ReClass", "Pauv_cat", "Madm7", "DtDosBEF", "NumDosBEF", "BEF", "DtBEF",
         "Regle", "C_W_N", "DateSortie", "NumSortie", "ObsSortie", "AvisSortie", "FoncFils",
         "Disp", "N_6eme"});
    return fields;
}

const QStringList &admissionPupilFields()
{
    static const QStringList fields = expand(
        {"Num", "Mat", "Niv", "NumClass", "Ordre", "Nom", "Prenom", "Ness", "Dtness",
         "AnnNess", "Lieuness", "Sex", "Sys", "DernierEts"});
    return fields;
}

// Each name is looked up on both sides, so a list may only hold fields the two datasets share.
// Nothing is posted here; that is left to the caller.
void copyFields(db::Dataset &from, db::Dataset &to, const QStringList &fields)
{
    for (const QString &name : fields)
        to.field(name).setValue(from.field(name).value());
}

int archiveGrades(db::Database &school, const QString &mat)
{
    const QVariantMap code{{s("m"), mat}};
    db::Query results(&school, s("select * from Notes where Mat=:m"));
    results.setParam(s("m"), mat);
    db::Table resultsArchive(&school, s("ANotes"));
    // The results go through heldByBoth, whereas the grade lines below use their full list. Only
    // the count of the lines is kept for the return value.
    db::batchMove(results, resultsArchive, db::BatchMode::AppendUpdate,
                  heldByBoth(school, s("Notes"), s("ANotes"), archivedResults()));
    db::Query lines(&school, s("select * from Note_Lig where Mat=:m"));
    lines.setParam(s("m"), mat);
    db::Table linesArchive(&school, s("ANote_Lig"));
    const int archived =
        db::batchMove(lines, linesArchive, db::BatchMode::AppendUpdate, archivedLines());
    // The deletes come last because the copies above read these same rows.
    school.execSql(s("delete from Note_Lig where Mat=:m"), code);
    school.execSql(s("delete from Notes where Mat=:m"), code);
    return archived;
}

int restoreGrades(db::Database &school, const QString &oldMat, const QString &mat, int level,
                  int classNumber)
{
    const QVariantMap pupil{{s("old"), oldMat}, {s("mat"), mat}, {s("niv"), level},
                            {s("cls"), classNumber}};
    // This one list fills both the insert columns and the select columns, so values line up by
    // position, while code, level and class come from the parameters rather than from the archive.
    const QString lineFields = quoted(restoredLines());
    const int restored = school.execSql(
        s("insert into Note_Lig (Mat, Niv, NumClass, %1) select :mat, :niv, :cls, %1 "
          "from ANote_Lig where Mat=:old")
            .arg(lineFields),
        pupil);
    school.execSql(s("delete from ANote_Lig where Mat=:old"), {{s("old"), oldMat}});

    // Only the first archived results record of the code comes back: the year's table holds
    // one per pupil.
    const QVariant first = school.scalar(
        s("select rowid from ANotes where Mat=:old order by Mat, Niv, NumClass, Annee limit 1"),
        {{s("old"), oldMat}});
    // The row found is the one with the lowest Niv, then NumClass, then Annee: of two records at
    // levels 2 and 3, the level 2 one. With none archived, this step is skipped and the grade
    // lines stay restored.
    if (first.isValid() && !first.isNull()) {
        QVariantMap values = pupil;
        values.insert(s("row"), first);
        const QString resultFields =
            quoted(heldByBoth(school, s("ANotes"), s("Notes"), restoredResults()));
        // Nom is read from Eleves under the new code and cut to 20 characters, so the pupil's row
        // must exist before this call; otherwise the subquery gives null.
        school.execSql(s("insert into Notes (Mat, Niv, NumClass, Nom, %1) select :mat, :niv, "
                         ":cls, (select substr(Nom, 1, 20) from Eleves where Mat=:mat), %1 from ANotes "
                         "where rowid=:row")
                           .arg(resultFields),
                       values);
        // Deletes by rowid, so other archived results records of the old code stay in ANotes.
        school.execSql(s("delete from ANotes where rowid=:row"), {{s("row"), first}});
    }
    return restored;
}

bool deleteRecord(db::Dataset &rows, const QString &numberField, bool refuseFinal,
                  QWidget *parent)
{
    // False is returned alike for a closed or empty register, a refused final row and a declined
    // question, so the caller cannot tell them apart.
    if (!rows.isActive() || rows.isEmpty())
        return false;
    // refuseFinal is tested first, so Valid is read only for a register that asks for the refusal.
    if (refuseFinal && rows.field(QStringLiteral("Valid")).asBoolean()) {
        ui::interaction().error(QString::fromUtf8("هذا التلميذ قد تم تحويله غلى الأرشيف"), parent);
        return false;
    }
    const QString number = rows.field(numberField).displayText();
    const QString text = QString::fromUtf8("هل تريد فعللا حذف التلميذ رقم  ") + QLatin1Char('"')
                         + number + QLatin1Char('"') + QString::fromUtf8("  ");
    if (!ui::interaction().confirm(text, parent))
        return false;
    rows.remove();
    return true;
}

} // namespace pupils::moves
