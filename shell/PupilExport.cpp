/*
 * Turns one pupil list, for a class or a whole level, into a table and writes it to a spreadsheet
 * or word-processor file. exportList starts the work: listTable runs one query over Eleves and
 * Notes, columns names the fields to write, label gives their headings and valueOf makes each
 * cell. The field names tie these steps together, so a name given by columns must be either one
 * that valueOf calculates or an alias in the query's SELECT. The table is complete before the
 * output folder or file is touched, so a query that throws leaves the former file as it was.
 */
#include "shell/PupilExport.h"

#include "data/PupilRules.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/office/DocxWriter.h"
#include "platform/office/XlsxWriter.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace shell::pupilexport {

namespace {

// The literals hold Arabic text, so they are read as UTF-8; a Latin-1 conversion would garble the
// headings.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Splits a blank-separated list of names; doubled or leading blanks give no empty name. The names
// must be plain Latin text.
QStringList fields(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool isAverage(const QString &field)
{
    static const QStringList averages = fields("M1 M2 M3 MA M12");
    return averages.contains(field);
}

// The calculated fields of the list, from the row as read.
QVariant valueOf(const QString &field, db::Query &rows, int number)
{
    // The running number comes from the caller's count, not from the database.
    if (field == QLatin1String("NO"))
        return number;
    if (field == QLatin1String("Class")) {
        return data::classText(int(rows.field(s("Niv")).asInteger()),
                               int(rows.field(s("NumClass")).asInteger()));
    }
    if (field == QLatin1String("DateNess")) {
        // With "D" the full date is written as text, 5 March 2010 as "2010/03/05", and an invalid
        // date leaves the cell empty without falling back to the year. With another value only
        // AnnNess is written.
        if (rows.field(s("Ness")).asString() == QLatin1String("D")) {
            const QDate born = rows.field(s("Dtness")).asDate();
            return born.isValid() ? QVariant(born.toString(s("yyyy/MM/dd"))) : QVariant();
        }
        db::Field &year = rows.field(s("AnnNess"));
        return year.isNull() ? QVariant() : QVariant(year.asString());
    }
    if (field == QLatin1String("NomSys")) {
        // Codes 1 and 2 are the ones regimeOfWord in shell/PupilImport.cpp gives; a code outside 1
        // to 3 leaves the cell empty.
        switch (rows.field(s("Sys")).asInteger()) {
        case 1:
            return s("خ");
        case 2:
            return s("ن.د");
        case 3:
            return s("د");
        default:
            return {};
        }
    }
    db::Field &f = rows.field(field);
    // A null stays an empty cell, so a missing average does not read as 0.
    if (f.isNull())
        return {};
    // Averages are passed on as numbers, because a number format has no effect on a text cell.
    static const QStringList numbers = fields("M1 M2 M3 MA M12 M_BEF M_Pass");
    if (numbers.contains(field))
        return f.asFloat();
    if (field == QLatin1String("Ordre"))
        return f.asInteger();
    return f.asString();
}

} // namespace

// The name goes straight into listTable's ORDER BY, so it must be an alias of that query. M12
// exists only there, as a calculated column.
QString orderField(List list)
{
    switch (list) {
    case List::ByTerm1:
        return s("M1");
    case List::ByTerm2:
        return s("M2");
    case List::ByTerm3:
        return s("M3");
    case List::ByYear:
        return s("MA");
    case List::ByTerms12:
        return s("M12");
    case List::ByCertificate:
        return s("M_BEF");
    case List::ByAdmission:
        return s("M_Pass");
    case List::ByName:
    case List::WordByName:
        break;
    }
    return {};
}

// The order is from the left, with NO last, so a reader starting at the right meets the number,
// then Ordre, the family name and the first name. A new list needs a case here and in orderField.
QStringList columns(List list)
{
    const QStringList seven = fields("Redoublant Class DateNess Prenom Nom Ordre NO");
    switch (list) {
    case List::ByName:
        return fields("Disponse Redoublant Adresse FoncPere Resp NomSys Lieuness DateNess Class"
                      " Prenom Nom Ordre NO");
    case List::ByTerm1:
        return QStringList{s("M1")} + seven;
    case List::ByTerm2:
        return QStringList{s("M2")} + seven;
    case List::ByTerm3:
        return QStringList{s("M3")} + seven;
    case List::ByYear:
        // Read from the right, the averages follow the seven common columns as M1, M2, M3, then
        // MA.
        return fields("MA M3 M2 M1") + seven;
    case List::ByTerms12:
        return QStringList{s("M12")} + seven;
    case List::ByCertificate:
        // Sorted by the certificate average, so that is the average it shows.
        return QStringList{s("M_BEF")} + seven;
    case List::ByAdmission:
        return fields("M_Pass M_BEF MA") + seven;
    case List::WordByName:
        return fields("Adresse Resp NomSys Lieuness DateNess Class Prenom Nom Ordre NO");
    }
    return {};
}

QString label(const QString &field)
{
    static const QHash<QString, QString> labels = {
        {s("NO"), s("رقم")},
        {s("Mat"), s("الرمز")},
        {s("Ordre"), s("ر.التسجيل")},
        {s("Nom"), s("اللقب")},
        {s("Prenom"), s("الإسم")},
        {s("Class"), s("القسم")},
        {s("DateNess"), s("تاريخ الإزدياد")},
        {s("Lieuness"), s("مكان الإزدياد")},
        {s("Sex"), s("الجنس")},
        {s("Pere"), s("إسم الأب")},
        {s("FoncPere"), s("الوظيفة")},
        {s("Resp"), s("الولي")},
        {s("Adresse"), s("العنوان")},
        {s("Redoublant"), s("معيد")},
        {s("Disponse"), s("معفي.ر")},
        {s("NomSys"), s("النظام")},
        {s("M1"), s("الفصل.1")},
        {s("M2"), s("الفصل.2")},
        {s("M3"), s("الفصل.3")},
        {s("MA"), s("م.السنوي")},
        {s("M12"), s("معدل ف1 و ف2")},
    };
    // The certificate and admission averages have no heading of their own: their names show.
    return labels.value(field, field);
}

office::ExportTable listTable(db::Database &school, const Scope &scope, List list)
{
    QStringList order;
    const bool level = !scope.numClass.has_value();
    // Class comes before the average in the sort, so a level's list is ranked inside each class
    // and not across the level.
    if (level)
        order << s("E.Niv") << s("E.NumClass");
    const QString average = orderField(list);
    if (!average.isEmpty())
        order << average;
    // The code is the last key, so pupils with the same average and names keep a fixed order.
    // ARABIC is not a collation built into SQLite: the connection must have it registered.
    order << s("E.Nom COLLATE ARABIC") << s("E.Prenom COLLATE ARABIC") << s("E.Mat");

    db::Query rows(&school);
    // The inner join leaves out a pupil without a Notes row. M12 is null as soon as M1 or M2 is
    // null, so one term alone gives no average of the two.
    rows.setSql(s("SELECT E.Niv AS Niv, E.NumClass AS NumClass, E.Mat AS Mat, E.Ordre AS Ordre,"
                  " E.Nom AS Nom, E.Prenom AS Prenom, E.Lieuness AS Lieuness, E.Sex AS Sex,"
                  " E.Pere AS Pere, E.FoncPere AS FoncPere, E.Resp AS Resp,"
                  " E.Adresse AS Adresse, E.Redoublant AS Redoublant, E.Disponse AS Disponse,"
                  " E.Ness AS Ness, E.Dtness AS Dtness, E.AnnNess AS AnnNess, E.Sys AS Sys,"
                  " N.M1 AS M1, N.M2 AS M2, N.M3 AS M3, N.MA AS MA, N.M_BEF AS M_BEF,"
                  " N.M_Pass AS M_Pass, ((N.M1 + N.M2) / 2) AS M12"
                  " FROM Eleves E INNER JOIN Notes N ON E.Mat = N.Mat"
                  " WHERE E.Niv = :niv")
                + (level ? QString() : s(" AND E.NumClass = :numclass"))
                + s(" ORDER BY ") + order.join(QLatin1String(", ")));
    rows.setParam(s("niv"), scope.niv);
    if (!level)
        rows.setParam(s("numclass"), *scope.numClass);
    rows.open();

    office::ExportTable table;
    table.titleLines << QString();
    const QStringList written = columns(list);
    for (const QString &field : written) {
        table.header << label(field);
        // Formats run parallel to the headings, one per column, with an empty text where there is
        // none.
        table.numberFormats << (isAverage(field) ? s("00.00") : QString());
    }
    int number = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // The number runs on through the whole list; in a level's list it does not start again at
        // each class.
        ++number;
        QVariantList row;
        for (const QString &field : written)
            row << valueOf(field, rows, number);
        table.rows << row;
    }
    return table;
}

QString spreadsheetFile()
{
    return sys::resolvePath(s("D:\\ELEVES.xlsx"));
}

QString documentFile()
{
    return sys::resolvePath(s("D:\\ELEVES.docx"));
}

QString exportList(db::Database &school, const Scope &scope, List list)
{
    const office::ExportTable table = listTable(school, scope, list);
    // WordByName has the same row order as ByName, since orderField is empty for both; the two
    // differ in their columns and in the file written.
    const bool word = list == List::WordByName;
    const QString file = word ? documentFile() : spreadsheetFile();
    // The drive's folder is the installation's own: made when missing.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // The columns stand from the left as listed, so the running number reads first from the
    // right.
    if (word) {
        office::DocxOptions options;
        options.rightToLeft = false;
        office::writeDocx(file, table, options);
    } else {
        office::XlsxOptions options;
        options.rightToLeft = false;
        office::writeXlsx(file, table, options);
    }
    return file;
}

} // namespace shell::pupilexport
