#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Database;
}

// The official head-count tables. The two tables of the year that ended are read from the
// previous year's folder (attached, read only: nothing is ever written there); when that
// folder does not exist yet they describe the current data folder. The print queries give one
// row per class, then one row per level ("مجموع " + label) and the grand total, levels from
// the highest down; Kind is 0 for a class, 1 for a level and 2 for the grand total.
namespace pupils::headcounts {

// Where the tables of the year that ended are read.
struct Source
{
    QString folder;       // the folder used (Windows style as built from the base folder)
    QString schema;       // its tables' schema name: "main" for the current data folder
    bool archive = false; // true when it is the previous year's folder
};

// The previous year's folder ("<base>\<Ann1-1>-<Ann2-1>") when it exists, else the current
// data folder. Throws db::Error (with the message to show) when that folder holds no database.
Source chooseSource(db::Database &school, const QString &baseFolder, int ann1, int ann2);

// The tables read in the source, and those of them its schema lacks.
QStringList sourceTables();
QStringList missingTables(db::Database &school, const QString &schema);

// 1 October of the school year starting in ann1, as stored ("yyyy-MM-dd").
QString cutText(int ann1);

// The print queries and their parameters (Arabic texts and dates are bound, never spliced).
struct Sql
{
    QString text;
    QVariantMap params;
};
// Table 01: recount by regime and sex (a girl is "أنثى", anyone else a boy) and by first
// foreign language. Columns NfE NgE ExtT NfDI NgDI DIT NfI NgI IT GirlsT BoysT TOTAL
// FrF FrG AnF AnG.
Sql table01(const QString &schema);
// Table 02: registered (the same recount), promoted, repeating, end of studies and remaining,
// girls / boys / sum each (a boy is "ذكر", anyone else - no pupil found included - a girl).
// Columns RegF RegG RegT PassF PassG PassT RedoubF RedoubG RedoubT RenvF RenvG RenvT
// ResF ResG ResT.
Sql table02(const QString &schema);
// Table 03: one row per level of the current Divs, then the total ("المجموع").
// Columns Label EF EG ET DF DG DT AllF AllG AllT.
Sql table03();
// Table 04: the expected intake stored in the current classes.
// Columns PassF PassG PassT RedoubF RedoubG RedoubT AllF AllG AllT.
Sql table04();
// Table 05: pupils of the current classes who entered before 1 October (an entry date left
// empty counts as before), counted as the class head counts count them.
// Columns Boys Girls TOTAL.
Sql table05(int ann1);

// The rows of a page from a SELECT giving one row per class (columns Niv, NumClass, Class
// and cols): each level's classes, the level's sums, the grand total, levels of the table
// levels, the highest first.
QString rowsWithTotals(const QString &perClass, const QString &levels, const QStringList &cols);
// The Arabic texts the queries compare with and print, as parameters.
QVariantMap texts();

// When the source is the current data folder, the recount of table 01 (ten columns) or the
// decisions of table 02 (six columns) are also stored into its classes, in one transaction.
void storeTable01(db::Database &school);
void storeTable02(db::Database &school);

// Table 03's figures written into the current levels 1 to 4, in one transaction: new pupils
// EF/EG = the promoted pupils of the level below in the source (level 1: the source's
// preliminary registrations of level 1), repeaters DF/DG = the level's own decision-2 pupils,
// PF/PG = 0. A boy is "ذكر", anyone else a girl.
void summarise(db::Database &school, const QString &schema);

// Table 04's figures written into the current classes of every level, in one transaction:
// PassF/PassG the pupils not marked repeating, RedoubF/RedoubG those marked "نعم".
void expectedIntake(db::Database &school);

} // namespace pupils::headcounts
