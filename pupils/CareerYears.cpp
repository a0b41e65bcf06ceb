/*
 * Turns the two years of the school record into a list of schemas and labels, and builds one SQL
 * text that reads the same table in each of them. The list from years is what unionOf walks, and
 * resultColumns gives a column list it can start from.
 */
#include "pupils/CareerYears.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/sys/Paths.h"
#include "shell/Main1.h"

#include <QDir>
#include <QStringList>

namespace pupils::career {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QList<Year> years(db::Database &school)
{
    db::Table &societe = Data1->Societe;
    const int ann1 = int(societe.field(s("Ann1")).asInteger());
    const int ann2 = int(societe.field(s("Ann2")).asInteger());
    // Added without a folder check, so the list is never empty and unionOf has at least one
    // SELECT.
    QList<Year> found = {{s("main"), QStringLiteral("%1-%2").arg(ann1).arg(ann2)}};
    // Up to seven past years, each in its folder beside the data folder; a missing one is
    // skipped, the older ones still read.
    for (int i = 1; i <= 7; ++i) {
        // With 2023 and 2024 in the record, i = 1 gives "2022-2023" and i = 7 gives "2016-2017".
        const QString label = QStringLiteral("%1-%2").arg(ann1 - i).arg(ann2 - i);
        const QString folder = sys::resolvePath(Main1->Memo1 + s("\\") + label);
        if (QDir(folder).exists())
            found.append({school.folderSchema(folder), label});
    }
    return found;
}

QString resultColumns()
{
    // Ends without a comma, because unionOf adds one before the year label.
    return s("SELECT DISTINCT Mat, Niv, NumClass, Sm1, Sm2, Sm3, Smcf1, Smcf2, Smcf3, SCoof1, "
             "SCoof2, SCoof3, N_Ijaza1, N_ObsConsProf1, N_ObsConseillé1, N_Ijaza2, "
             "N_ObsConsProf2, N_ObsConseillé2, N_Ijaza3, N_ObsConsProf3, N_ObsConseillé3, "
             "N_DesConsProf, N_Lyce, Abs1, Abs2, Abs3, N_ChoixEleve1, N_ChoixEleve2, "
             "N_ChoixCons1, N_ChoixCons2, N_ChoixFinal, N_DesisFinal, M_BEF, M_Pass, M1, M2, M3, "
             "MA, PosT1, PosT2, PosT3, PosA1, PosA2, PosA3, PosT, PosA");
}

QString unionOf(const QList<Year> &years, const QString &columns, const QString &table,
                const QString &where, const QString &order)
{
    QStringList parts;
    // A year label is made of two numbers only.
    for (const Year &y : years) {
        // The where text is appended as it is, so it must bring its own WHERE keyword or be empty.
        parts << columns + s(", ('") + y.label + s("') as annee FROM ") + y.schema + s(".\"")
                     + table + s("\"") + where;
    }
    // Standing after the last SELECT, ORDER BY sorts the whole union, not one year.
    return parts.join(s(" UNION ALL ")) + s(" ORDER BY ") + order;
}

} // namespace pupils::career
