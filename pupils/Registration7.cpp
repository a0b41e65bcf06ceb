/*
 * Turns the primary schools' sheet into preliminary registrations. readSheet cleans the cells into
 * SheetRow values, which writeWorkTable copies whole into ELV and importRows filters into Eleves7.
 * The two writers do not depend on each other: each takes the same rows and runs its own
 * transaction on the database it is given. Running numbers follow the position of a row in the
 * list, so the order and the number of rows passed to importRows decide the codes.
 */
#include "pupils/Registration7.h"

#include "data/schema/Schema.h"
#include "platform/db/BidiControls.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/office/Workbook.h"

#include <algorithm>

namespace pupils::prelim {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// A national number the sheet stored as a number loses its leading zeros: written back with
// sixteen digits.
QString sixteenDigits(const QString &text)
{
    bool number = false;
    text.toULongLong(&number);
    // Only text that reads entirely as a number is padded: "123456789012345" becomes
    // "0123456789012345". Empty text, text with letters and anything of sixteen characters or more
    // come back unchanged.
    return number && text.size() < 16 ? text.rightJustified(16, QLatin1Char('0')) : text;
}

// A text cell as stored: without the bidirectional controls that could make a list show one
// name as another.
QString textOf(const office::Cell &cell)
{
    // The controls go first, so that a blank standing next to one at either end is trimmed too.
    return db::withoutBidiControls(cell.toString()).trimmed();
}

QVariant orNull(const QString &text)
{
    // Empty cells are stored as null rather than as empty text.
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

QString noFifthYearsMessage()
{
    return s("لا يحتوي الملف على أي تلميذ في السنة الخامسة (الكلمة «خامسة» في العمود K):"
             " لم يتغير شيء");
}

qint64 lastRunningNumber(db::Database &school, int ann2)
{
    // Any row in Eleves7 settles the answer; the pupils' table is consulted only while Eleves7 is
    // empty.
    if (school.scalar(s("select count(*) from Eleves7")).toInt() > 0)
        return school.scalar(s("select Num from Eleves7 order by Num desc limit 1")).toLongLong();
    const QVariant last = school.scalar(s("select Mat from Eleves where Mat is not null"
                                          " order by Mat desc limit 1"));
    // Only the two year digits are compared: for ann2 2025, codeOf gives "25/0000", so a last code
    // "25/0311" goes on to its Num while "24/0311" gives 0. With no code at all the left side is
    // empty and the result is 0 as well.
    if (last.toString().left(2) != codeOf(ann2, 0).left(2))
        return 0;
    return school.scalar(s("select Num from Eleves where Mat = :mat"), {{s("mat"), last}})
        .toLongLong();
}

QString codeOf(int year, qint64 num)
{
    // Four digits is a minimum width: 7 gives "0007", while 10000 is written in full and makes the
    // code one character longer.
    return QStringLiteral("%1/%2")
        .arg(year % 100, 2, 10, QLatin1Char('0'))
        .arg(num, 4, 10, QLatin1Char('0'));
}

QList<SheetRow> readSheet(const QString &fileName)
{
    const office::Workbook book = office::Workbook::read(fileName);
    const office::Sheet &sheet = book.firstSheet();
    // A, B, C, D, E, J, K, L, M and P.
    const QList<int> columns = {0, 1, 2, 3, 4, 9, 10, 11, 12, 15};
    QList<SheetRow> rows;
    // The indexes given to cellAt are sheet columns counted from A as 0, the same as in columns. A
    // column read below must also be listed there, or a row filled only in that column would be
    // skipped.
    for (const QList<office::Cell> &cells : sheet.rowsFilledIn(s("A2"), columns)) {
        SheetRow row;
        row.nSecur = sixteenDigits(office::cellAt(cells, 0).toString().trimmed());
        row.nom = textOf(office::cellAt(cells, 1));
        row.prenom = textOf(office::cellAt(cells, 2));
        row.sex = textOf(office::cellAt(cells, 3));
        row.dtness = office::cellAt(cells, 4).toDate();
        row.lieuness = textOf(office::cellAt(cells, 9));
        row.niv = textOf(office::cellAt(cells, 10));
        // A cell that holds no number leaves numClass null; a fraction is cut off, so 2.0 is kept
        // as 2.
        if (const auto n = office::cellAt(cells, 11).toNumber())
            row.numClass = qint64(*n);
        row.sys = textOf(office::cellAt(cells, 12));
        if (const auto m = office::cellAt(cells, 15).toNumber())
            row.madm7 = *m;
        rows.append(row);
    }
    return rows;
}

void writeWorkTable(db::Database &install, const QList<SheetRow> &rows)
{
    db::Transaction transaction(install);
    // The table is dropped and created from the schema instead of emptied, so its columns match
    // the insert below whatever layout an earlier ELV had.
    install.deleteTable(s("ELV"));
    install.createTable(*schema::table(s("ELV")));
    for (const SheetRow &row : rows) {
        install.execSql(s("insert into ELV (n_secur, n_secur2, Nom, Prenom, Sex, Dtness,"
                          " Lieuness, Niv, NumClass, Sys, Madm7) values (:n, :n2, :nom,"
                          " :prenom, :sex, :dt, :lieu, :niv, :cl, :sys, :madm7)"),
                        {{s("n"), orNull(row.nSecur)},
                         {s("n2"), row.nSecur.isEmpty() ? QVariant() : QVariant(row.nSecur.toDouble())},
                         {s("nom"), orNull(row.nom)},
                         {s("prenom"), orNull(row.prenom)},
                         {s("sex"), orNull(row.sex)},
                         {s("dt"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
                         {s("lieu"), orNull(row.lieuness)},
                         {s("niv"), orNull(row.niv)},
                         {s("cl"), row.numClass},
                         {s("sys"), orNull(row.sys)},
                         {s("madm7"), row.madm7}});
    }
    transaction.commit();
}

int fifthYears(const QList<SheetRow> &rows)
{
    // An exact match on the level word, with controls and outer blanks already removed by
    // readSheet. importRows applies the same test, so this count equals the number of rows it
    // inserts.
    return int(std::count_if(rows.cbegin(), rows.cend(),
                             [](const SheetRow &row) { return row.niv == s("خامسة"); }));
}

int importRows(db::Database &school, const QList<SheetRow> &rows, int ann2)
{
    // An empty sheet, or one whose columns are not the list's, would only empty Eleves7.
    if (fifthYears(rows) == 0)
        throw db::Error(noFifthYearsMessage());
    db::Transaction transaction(school);
    // Emptied inside the transaction, after the check above, so the old registrations go only
    // together with the arrival of the new ones.
    school.emptyTable(s("Eleves7"));
    const QString insert = s(
        "insert into Eleves7 (Num, Mat, n_secur, NumClass, Nom, Prenom, Dtness, Lieuness, Sex,"
        " Sys, Madm7, Ness, Natio, Langue1, Langue2, Andicap, FilsEnseg, Pauvre, Redoublant,"
        " Disponse, Malade, Bourse, VieParents, Culturel, Maladie, PrisEnCharge, DernierEts,"
        " BEF, Regle, Note5, DateEntree) values (:num, :mat, :nsecur, :numclass, :nom, :prenom,"
        " :dtness, :lieuness, :sex, :sys, :madm7, 'D', :natio, :langue1, :langue2, :non, :non,"
        " :non, :non, :non, :non, :non, :non, :non, :oui, 'False', 0, 0, 0, 19, :entree)");
    // The first day of the coming school year, as a registration typed in gets.
    const QDate entree(ann2, 9, 1);
    int imported = 0;
    qint64 num = 0;
    for (const SheetRow &row : rows) {
        // Counted before the level test, so skipped rows use up a number too: if rows 1 and 3 are
        // fifth-year and row 2 is not, the registrations get 1 and 3.
        ++num;
        if (row.niv != s("خامسة"))
            continue;
        // The half-board word gives 2; any other word, or an empty cell, gives 1.
        const int sys = row.sys == s("نصف داخلي") ? 2 : 1;
        // The code is built on the year ten after ann2: for 2025, row 3 gets "35/0003", which
        // keeps it apart from codes built on ann2 itself. The names :non and :oui are bound once
        // and fill each column that uses them.
        school.execSql(insert, {{s("num"), num},
                                {s("mat"), codeOf(ann2 + 10, num)},
                                {s("nsecur"), orNull(row.nSecur)},
                                {s("numclass"), row.numClass},
                                {s("nom"), orNull(row.nom)},
                                {s("prenom"), orNull(row.prenom)},
                                {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness)
                                                                   : QVariant()},
                                {s("lieuness"), orNull(row.lieuness)},
                                {s("sex"), orNull(row.sex)},
                                {s("sys"), sys},
                                {s("madm7"), row.madm7},
                                {s("natio"), s("جزائرية")},
                                {s("langue1"), s("فرنسية")},
                                {s("langue2"), s("إنجليزية")},
                                {s("non"), s("لا")},
                                {s("oui"), s("نعم")},
                                {s("entree"), entree}});
        ++imported;
    }
    transaction.commit();
    return imported;
}

} // namespace pupils::prelim
