/*
 * Brings a school's pupil list from a workbook into Eleves, and copies a second workbook, the
 * state file, into a work table. MISEAJOUR1Click drives it: it empties the work tables ELV2 and
 * ELV, reads both files, logs the refusals, asks about pupils missing from the list, and then lets
 * importPupils change the school in one transaction. Photos are deleted only after that. Rows and
 * pupils are matched by the national number in its 16-digit form. A refused row changes no pupil,
 * but its number still protects its pupil from removal, and one row without a readable number
 * stops all removals. The state file's rows go no further than ELV2.
 */
#include "shell/PupilImport.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "data/PupilTraces.h"
#include "data/schema/Schema.h"
#include "platform/db/BidiControls.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/office/Cell.h"
#include "platform/office/Error.h"
#include "platform/office/Sheet.h"
#include "platform/office/Workbook.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace shell::pupilimport {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns of the list, counted from A.
enum Column { NSecur = 0, Nom = 1, Prenom = 2, Sex = 3, Dtness = 4, Lieuness = 9, Niv = 10,
              NumClass = 11, Sys = 12 };
constexpr Column readColumns[] = {NSecur, Nom, Prenom, Sex, Dtness, Lieuness, Niv, NumClass, Sys};

// The row is the line number as the sheet shows it, from 1. The text is put in last, so a percent
// sign from a cell is not taken for a placeholder.
QString line(int row, const QString &what)
{
    return s("السطر %1 : %2").arg(row).arg(what);
}

// A text cell as stored: without the bidirectional controls that could make a list show one
// name as another.
QString textOf(const office::Cell &cell)
{
    // The controls go before the trim, since a blank standing behind one at the end would
    // otherwise stay.
    return db::withoutBidiControls(cell.toString()).trimmed();
}

QString shown(const office::Cell &cell)
{
    return cell.hasError() ? cell.error() : cell.toString();
}

// The national number in its 16-digit form ("0001120300420000" for 1120300420000), or empty
// when the cell holds something else.
QString nationalNumber(const office::Cell &cell)
{
    QString digits;
    if (cell.type() == office::Cell::Type::Number) {
        const double value = cell.number();
        // Negative numbers, fractions and 1e16 or more (17 digits) are refused here, before the
        // conversion to qint64, which is undefined for a value out of its range.
        if (value < 0 || value >= 1e16 || value != std::floor(value))
            return {};
        digits = QString::number(qint64(value));
    } else if (cell.type() == office::Cell::Type::Text) {
        digits = cell.text().trimmed();
        // Digits grouped by thousands: "1,234,567,890,125".
        static const QRegularExpression grouped(QStringLiteral("^\\d{1,3}(,\\d{3})+$"));
        // Commas are dropped only when the whole text is grouped by threes: "1,234,567" becomes
        // 1234567, while "12,34" keeps its comma and is refused below.
        if (grouped.match(digits).hasMatch())
            digits.remove(QLatin1Char(','));
        if (digits.isEmpty() || digits.size() > 16)
            return {};
        // Compared with '0' to '9' rather than with isDigit, which also accepts the digits of
        // other scripts; those would never match a stored number.
        for (const QChar c : std::as_const(digits)) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
    } else {
        return {};
    }
    // Padding gives one key whether the cell held a number or text, with or without its leading
    // zeros.
    return digits.rightJustified(16, QLatin1Char('0'));
}

// The texts of Eleves cut to their fields, as a post through a dataset would.
struct Sizes
{
    // These lengths stand when the table's definition lacks the field or gives it no size.
    int nom = 30, prenom = 30, sex = 5, lieuness = 100;
};

// Takes the lengths from the school's own table. The import writes with plain SQL statements, so
// it has to cut the texts itself.
Sizes sizesOf(db::Database &school)
{
    const db::TableDef def = school.tableDef(s("Eleves"));
    Sizes out;
    const auto size = [&](const char *name, int &into) {
        if (const db::FieldDef *f = def.field(s(name)); f && f->size > 0)
            into = f->size;
    };
    size("Nom", out.nom);
    size("Prenom", out.prenom);
    size("Sex", out.sex);
    size("Lieuness", out.lieuness);
    return out;
}

// An empty cell is stored as null, not as an empty text.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// The pupils whose national number the list does not hold, or who have none.
QList<Unlisted> notOnList(db::Database &school, const PupilList &list)
{
    // Numbers of refused rows count as listed: an error in a row must not make its pupil look
    // absent from the school.
    QSet<QString> listed = list.refusedNumbers;
    for (const ListRow &row : list.rows)
        listed.insert(row.nSecur);
    QList<Unlisted> out;
    db::Query pupils(&school);
    // The rowid goes along because a code may be empty; importPupils deletes by it and uses the
    // code as a check.
    pupils.setSql(s("SELECT rowid AS RowKey, Mat, n_secur, Nom, Prenom FROM Eleves"
                    " ORDER BY Mat, rowid"));
    pupils.open();
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        const QString number = pupils.field(s("n_secur")).asString();
        // The comparison is between texts, so a stored number matches only in the 16-digit form
        // that nationalNumber gives.
        if (number.isEmpty() || !listed.contains(number)) {
            out << Unlisted{pupils.field(s("RowKey")).asInteger(),
                            pupils.field(s("Mat")).asString(), pupils.field(s("Nom")).asString(),
                            pupils.field(s("Prenom")).asString()};
        }
    }
    return out;
}

// The first refusals, one per line.
QString refusalLines(const QStringList &errors)
{
    // Keeps a message box readable: 13 refusals show ten lines and then a line counting the other
    // 3.
    const int shown = std::min<int>(int(errors.size()), 10);
    QString text = errors.mid(0, shown).join(QLatin1Char('\n'));
    if (errors.size() > shown)
        text += s("\n… و %1 غيرها").arg(errors.size() - shown);
    return text;
}

} // namespace

// An unknown word has index -1 and so gives 0, which importPupils takes as no level given. The
// third word has index 2 and gives 3. The match is exact, so the caller trims first.
int levelOfWord(const QString &word)
{
    static const QStringList words = {s("أولى"), s("ثانية"), s("ثالثة"), s("رابعة")};
    return int(words.indexOf(word)) + 1;
}

// As with the level, 0 means the word is not known and the stored value is to be left alone.
int regimeOfWord(const QString &word)
{
    if (word == s("خارجي"))
        return 1;
    if (word == s("نصف داخلي"))
        return 2;
    return 0;
}

// For 2024 and number 123 the prefix is 24 + 15 = 39 and the code "39/123". Seven characters are
// the limit: "39/9999" fits, "39/10000" gives an empty text, which the caller must treat as a
// failure. The year must have four digits, as its third and fourth are used.
QString newCode(int ann2, qint64 num)
{
    const QString year = QString::number(ann2);
    const int prefix = year.mid(2, 2).toInt() + 15;
    const QString code = QString::number(prefix) + QLatin1Char('/') + QString::number(num);
    return code.size() <= 7 ? code : QString();
}

// Works in two passes, because a repeated number is known only once the last line is read. The
// first pass collects the rows with their own errors, the second adds the repetitions and sorts
// the rows into accepted and refused. A file that cannot be read throws.
PupilList readPupilList(const QString &fileName)
{
    const office::Workbook book = office::Workbook::read(fileName);
    const office::Sheet &sheet = book.firstSheet();
    // Every filled row first, with what refuses it: a national number held twice refuses all
    // of its rows, whichever comes first.
    struct Read
    {
        ListRow row;
        QString error;
    };
    QList<Read> read;
    QHash<QString, QList<int>> linesOf;
    // Starts at index 1: the sheet's first line is not taken as a pupil.
    for (int row = 1; row < sheet.rowCount(); ++row) {
        bool filled = false;
        QString error;
        for (const Column c : readColumns) {
            const office::Cell cell = sheet.cell(row, c);
            filled = filled || !cell.isEmpty() || cell.hasError();
            // Only the first error found in a row is kept, so each refused row gives one line in
            // the log.
            if (cell.hasError() && error.isEmpty()) {
                error = s("الخلية %1 تحمل الخطأ %2")
                            .arg(office::Sheet::reference(row, c), cell.error());
            }
        }
        // A blank line is neither an error nor counted in the position below.
        if (!filled)
            continue;
        ListRow r;
        r.line = row + 1;
        r.position = int(read.size()) + 1;
        const office::Cell id = sheet.cell(row, NSecur);
        // Read even when another cell already refuses the row, so that the number can still
        // protect its pupil from removal.
        r.nSecur = nationalNumber(id);
        if (error.isEmpty() && r.nSecur.isEmpty()) {
            error = id.isEmpty() ? s("رقم التعريف الوطني ناقص")
                                 : s("رقم التعريف الوطني غير صحيح «%1»").arg(shown(id));
        }
        const office::Cell born = sheet.cell(row, Dtness);
        // An empty date is accepted and stored as null; only a filled cell that gives no date
        // refuses the row.
        if (!born.isEmpty()) {
            r.dtness = born.toDate();
            if (error.isEmpty() && !r.dtness.isValid())
                error = s("تاريخ الإزدياد غير صحيح «%1»").arg(shown(born));
        }
        const office::Cell numClass = sheet.cell(row, NumClass);
        if (!numClass.isEmpty()) {
            const std::optional<double> n = numClass.toNumber();
            // Takes whole numbers from 0 to 32767; 2.5 refuses the row, while an empty cell leaves
            // the class unset.
            if (n && *n == std::floor(*n) && *n >= 0 && *n <= 32767)
                r.numClass = int(*n);
            else if (error.isEmpty())
                error = s("رقم القسم غير صحيح «%1»").arg(shown(numClass));
        }
        // Texts never refuse a row. A level or regime word that is not known passes here and
        // becomes 0 in importPupils.
        r.nom = textOf(sheet.cell(row, Nom));
        r.prenom = textOf(sheet.cell(row, Prenom));
        r.sex = textOf(sheet.cell(row, Sex));
        r.lieuness = textOf(sheet.cell(row, Lieuness));
        r.niv = textOf(sheet.cell(row, Niv));
        r.sys = textOf(sheet.cell(row, Sys));
        // Rows without a readable number stay out; otherwise they would all count as repetitions
        // of the same empty number.
        if (!r.nSecur.isEmpty())
            linesOf[r.nSecur] << r.line;
        read << Read{r, error};
    }

    PupilList list;
    for (Read &r : read) {
        const QList<int> lines = linesOf.value(r.row.nSecur);
        if (lines.size() > 1) {
            QStringList others;
            for (const int l : lines)
                others << QString::number(l);
            r.error = s("رقم التعريف الوطني %1 مكرر في الأسطر %2")
                          .arg(r.row.nSecur, others.join(s("، ")));
        }
        if (r.error.isEmpty()) {
            list.rows << r.row;
            continue;
        }
        list.errors << line(r.row.line, r.error);
        // The two kinds of refusal differ later: a known number protects one pupil, an unreadable
        // one could belong to anybody and so blocks every removal.
        if (r.row.nSecur.isEmpty())
            ++list.unreadable;
        else
            list.refusedNumbers.insert(r.row.nSecur);
    }
    return list;
}

// Gives an empty list when a row had no readable number, so the user is not asked about a removal
// that importPupils would not carry out.
QList<Unlisted> unlistedPupils(db::Database &school, const PupilList &list)
{
    return list.unreadable > 0 ? QList<Unlisted>() : notOnList(school, list);
}

// Unlike readPupilList, an error here is only logged: the row is kept with the faulty value left
// out, since these rows feed ELV2 and not the school's tables.
StateList readStateFile(const QString &fileName)
{
    const office::Workbook book = office::Workbook::read(fileName);
    const office::Sheet &sheet = book.firstSheet();
    // Columns B to K, counted from A.
    enum { Level = 1, Class = 2, Regime = 3, Gender = 4, Name = 5, FirstName = 6, Born = 7,
           // Index 9, column J, is not read.
           Place = 8, Address = 10 };
    const int columns[] = {Level, Class, Regime, Gender, Name, FirstName, Born, Place, Address};
    // Both files share one error.log; this prefix tells their lines apart.
    const QString where = s("ملف الحالة في أول أكتوبر، ");
    StateList list;
    for (int row = 6; row < sheet.rowCount(); ++row) {
        bool filled = false;
        for (const int c : columns) {
            const office::Cell cell = sheet.cell(row, c);
            filled = filled || !cell.isEmpty() || cell.hasError();
            // Each faulty cell gets its own log line, where readPupilList keeps the first of a
            // row.
            if (cell.hasError()) {
                list.errors << where + line(row + 1, s("الخلية %1 تحمل الخطأ %2")
                                                         .arg(office::Sheet::reference(row, c),
                                                              cell.error()));
            }
        }
        if (!filled)
            continue;
        StateRow r;
        r.line = row + 1;
        const auto text = [&](int c) { return textOf(sheet.cell(row, c)); };
        r.niv = text(Level);
        r.sys = text(Regime);
        r.sex = text(Gender);
        r.nom = text(Name);
        r.prenom = text(FirstName);
        r.lieuness = text(Place);
        r.adresse = text(Address);
        const office::Cell born = sheet.cell(row, Born);
        if (!born.isEmpty()) {
            r.dtness = born.toDate();
            if (!r.dtness.isValid()) {
                list.errors << where + line(r.line, s("تاريخ الإزدياد غير صحيح «%1»")
                                                        .arg(born.toString()));
            }
        }
        const office::Cell numClass = sheet.cell(row, Class);
        if (!numClass.isEmpty()) {
            const std::optional<double> n = numClass.toNumber();
            if (n && *n == std::floor(*n) && *n >= 0 && *n <= 32767) {
                r.numClass = int(*n);
            } else {
                list.errors << where + line(r.line, s("رقم القسم غير صحيح «%1»")
                                                        .arg(numClass.toString()));
            }
        }
        list.rows << r;
    }
    return list;
}

// Replaces the whole table: it is dropped, created again from the schema and filled in one
// transaction. An empty list therefore leaves an empty table.
void writeStateTable(db::Database &install, const StateList &list)
{
    db::Transaction transaction(install);
    install.deleteTable(s("ELV2"));
    // The schema must define ELV2, as the result is dereferenced without a test; the same holds
    // for ELV in writeWorkTable.
    install.createTable(*schema::table(s("ELV2")));
    for (const StateRow &row : list.rows) {
        install.execSql(s("INSERT INTO ELV2 (Niv, NumClass, Nom, Prenom, Dtness, Lieuness, Sex,"
                          " Sys, adresse) VALUES (:niv, :numClass, :nom, :prenom, :dtness,"
                          " :lieuness, :sex, :sys, :adresse)"),
                        {{s("niv"), orNull(row.niv.left(20))},
                         {s("numClass"), row.numClass},
                         {s("nom"), orNull(row.nom.left(20))},
                         {s("prenom"), orNull(row.prenom.left(20))},
                         {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
                         {s("lieuness"), orNull(row.lieuness.left(20))},
                         {s("sex"), orNull(row.sex.left(20))},
                         {s("sys"), orNull(row.sys.left(20))},
                         {s("adresse"), orNull(row.adresse.left(200))}});
    }
    transaction.commit();
}

// Updates the pupils found by number, adds the others, removes those in remove, then sets each
// level's number of classes. The order matters: removals work on the pupils read before the
// additions, and the class counts need the final state of Eleves. An error thrown on the way skips
// the commit at the end, so a part of the list is never committed alone.
Outcome importPupils(db::Database &school, const PupilList &list, int ann2, db::Dataset &levels,
                     const QList<Unlisted> &remove)
{
    // With no accepted row every pupil outside the refused ones would count as unlisted, so this
    // is stopped before anything is read or written.
    if (list.rows.isEmpty())
        throw db::Error(s("لا يحتوي الملف على أي سطر مقروء: لم يتغير شيء"));
    // newCode takes the third and fourth digits of the year, hence exactly four digits.
    if (ann2 < 1000 || ann2 > 9999)
        throw db::Error(s("السنة الدراسية غير صحيحة"));
    Outcome outcome;
    outcome.refused = int(list.errors.size());
    outcome.unreadable = list.unreadable;
    outcome.errors = list.errors;
    const Sizes sizes = sizesOf(school);

    db::Transaction transaction(school);
    // The pupils as they stand: each national number's first pupil, every code, the highest
    // running number.
    QHash<QString, qint64> byNumber;
    QSet<QString> codes;
    // Numbers start at 1 in an empty school; with 412 as the highest Num, the first free one is
    // 413.
    qint64 first = 1;
    {
        // The inner block ends this reader before Eleves is written. The field references below
        // belong to it and must not be used after it.
        db::Query pupils(&school);
        pupils.setSql(s("SELECT rowid AS RowKey, n_secur, Mat, Num FROM Eleves ORDER BY rowid"));
        pupils.open();
        db::Field &key = pupils.field(s("RowKey"));
        db::Field &nSecur = pupils.field(s("n_secur"));
        db::Field &mat = pupils.field(s("Mat"));
        db::Field &num = pupils.field(s("Num"));
        for (pupils.first(); !pupils.eof(); pupils.next()) {
            const QString number = nSecur.asString();
            // When two pupils hold the same number, the one with the lowest rowid is updated. The
            // other stays unchanged and is not unlisted either, as his number is on the list.
            if (!number.isEmpty() && !byNumber.contains(number))
                byNumber.insert(number, key.asInteger());
            codes.insert(mat.asString());
            first = std::max(first, num.asInteger() + 1);
        }
    }
    // Taken inside the transaction and before any insert, so a pupil added by this import cannot
    // appear in it.
    const QList<Unlisted> unlisted = notOnList(school, list);
    // Only the pupils the question named go, each known by his row and his code. Another
    // workstation may have struck one off meanwhile, and a pupil admitted since may have his
    // row: then the answer no longer stands, and nothing is imported.
    QHash<qint64, QString> agreed;
    for (const Unlisted &pupil : remove)
        agreed.insert(pupil.key, pupil.mat);
    // With an unreadable row the agreement is not used at all, so there is nothing to compare.
    if (list.unreadable == 0 && !agreed.isEmpty()) {
        QHash<qint64, QString> standing;
        for (const Unlisted &pupil : unlisted)
            standing.insert(pupil.key, pupil.mat);
        for (auto it = agreed.cbegin(); it != agreed.cend(); ++it) {
            const auto now = standing.constFind(it.key());
            if (now == standing.cend() || now.value() != it.value()) {
                throw db::Error(s("تغيرت قائمة تلاميذ المؤسسة من جهاز آخر منذ السؤال عن"
                                  " الحذف: لم يحذف أي تلميذ ولم يتغير شيء. أعد الاستيراد"));
            }
        }
    }

    // Rowids inserted by this run, so that a number coming twice in the list would not be counted
    // as both added and updated.
    QSet<qint64> added;
    for (const ListRow &row : list.rows) {
        // The running number grows for every row of the list, refused ones too.
        const qint64 next = first + row.position - 1;
        // With 413 as the first free number, the row at position 3 has 415 as its next. A level or
        // regime of 0 switches off setNiv or setSys: an update then keeps the stored value and an
        // insert leaves null.
        const int niv = levelOfWord(row.niv);
        const int sys = regimeOfWord(row.sys);
        // One set of values serves both statements; the update adds r, the insert adds mat and
        // num. The names must match the placeholders in the SQL.
        QVariantMap values = {
            {s("n"), row.nSecur},
            {s("numClass"), row.numClass},
            {s("nom"), orNull(row.nom.left(sizes.nom))},
            {s("prenom"), orNull(row.prenom.left(sizes.prenom))},
            {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
            {s("lieuness"), orNull(row.lieuness.left(sizes.lieuness))},
            {s("sex"), orNull(row.sex.left(sizes.sex))},
            {s("setNiv"), niv != 0},
            {s("niv"), niv},
            {s("setSys"), sys != 0},
            {s("sys"), sys},
        };
        const auto found = byNumber.constFind(row.nSecur);
        if (found != byNumber.cend()) {
            values.insert(s("r"), found.value());
            // Mat and Num are left out, so the pupil keeps his code and the rows other tables hold
            // under it. An empty cell of the list does overwrite the stored value with null,
            // except for level and regime.
            school.execSql(
                s("UPDATE Eleves SET n_secur = :n, NumClass = :numClass, Nom = :nom,"
                  " Prenom = :prenom, Dtness = :dtness, Lieuness = :lieuness, Sex = :sex,"
                  " Niv = CASE WHEN :setNiv THEN :niv ELSE Niv END,"
                  " Sys = CASE WHEN :setSys THEN :sys ELSE Sys END WHERE rowid = :r"),
                values);
            if (!added.contains(found.value()))
                ++outcome.updated;
        } else {
            const QString code = newCode(ann2, next);
            // One pupil without a possible code abandons the whole import, since the commit is
            // never reached.
            if (code.isEmpty()) {
                throw db::Error(s("لا يمكن إضافة التلميذ %1 %2 (السطر %3): رمز التسجيل %4/%5"
                                  " أطول من 7 أحرف. لم يتغير شيء")
                                    .arg(row.nom, row.prenom)
                                    .arg(row.line)
                                    .arg(QString::number(ann2).mid(2, 2).toInt() + 15)
                                    .arg(next));
            }
            // A code can be taken although its number is above the highest Num, because Mat and
            // Num are separate columns that need not agree.
            if (codes.contains(code)) {
                throw db::Error(s("لا يمكن إضافة التلميذ %1 %2 (السطر %3): الرمز %4 مستعمل."
                                  " لم يتغير شيء")
                                    .arg(row.nom, row.prenom)
                                    .arg(row.line)
                                    .arg(code));
            }
            values.insert(s("mat"), code);
            values.insert(s("num"), next);
            school.execSql(s("INSERT INTO Eleves (Mat, Num, n_secur, NumClass, Nom, Prenom,"
                             " Dtness, Lieuness, Sex, Niv, Sys) VALUES (:mat, :num, :n,"
                             " :numClass, :nom, :prenom, :dtness, :lieuness, :sex,"
                             " CASE WHEN :setNiv THEN :niv END, CASE WHEN :setSys THEN :sys END)"),
                           values);
            // Must directly follow the insert: the function gives the rowid of the connection's
            // latest one.
            const qint64 key = school.scalar(s("SELECT last_insert_rowid()")).toLongLong();
            // Keeps the lookups in step with the table, so later rows of the list see this pupil
            // and his code.
            codes.insert(code);
            byNumber.insert(row.nSecur, key);
            added.insert(key);
            ++outcome.added;
        }
    }

    // The list is the school's whole list: who is not on it goes, a pupil without a national
    // number too, once the user agreed to see him go. While a row could not be read, any of
    // them may be that row's pupil: nobody goes.
    // A pupil goes with his rows, as when the pupil file deletes him: no grade line, results
    // sheet, absence or notice is left to a pupil who is no more.
    QStringList rowTables;
    // Tables absent from this school are skipped, as a DELETE on one would fail and end the
    // import.
    for (const QString &table : pupilRowTables()) {
        if (school.tableExists(table))
            rowTables << table;
    }
    for (const Unlisted &pupil : unlisted) {
        // The contains test is needed beside the comparison: value() gives an empty text for an
        // unknown key, which would equal the code of a pupil who has none.
        if (list.unreadable == 0 && agreed.value(pupil.key) == pupil.mat
            && agreed.contains(pupil.key)) {
            // Without a code there is nothing to match on; an empty one would delete rows that
            // belong to other pupils lacking a code.
            if (!pupil.mat.isEmpty()) {
                for (const QString &table : std::as_const(rowTables)) {
                    // A table name cannot be a bound parameter, so it is put into the text; it
                    // comes from the fixed list in pupilRowTables, not from the file.
                    school.execSql(s("DELETE FROM \"%1\" WHERE Mat = :mat").arg(table),
                                   {{s("mat"), pupil.mat}});
                }
            }
            data::clearPupilTraces(school, pupil.mat);
            // By rowid and not by code, so another pupil with the same code keeps his row.
            school.execSql(s("DELETE FROM Eleves WHERE rowid = :r"), {{s("r"), pupil.key}});
            outcome.removedCodes << pupil.mat;
            ++outcome.removed;
        } else {
            ++outcome.kept;
        }
    }

    // The number of classes of each level: its highest class number in the list.
    QHash<int, int> highest;
    // Accepted rows with classes 1, 3 and 2 in the first level give 3. A row without a class
    // counts as 0, and one without a known level is passed over.
    for (const ListRow &row : list.rows) {
        const int niv = levelOfWord(row.niv);
        if (niv != 0)
            highest[niv] = std::max(highest.value(niv, 0), row.numClass.toInt());
    }
    // Never fewer than the classes the level's pupils are in after the import (kept by the
    // user's answer, or by a refused row): the level's rules delete the classes above its
    // count, and a class with pupils must stay.
    QHash<int, int> occupied;
    {
        db::Query classes(&school);
        // Has to run after the updates and removals, as it reads what they leave. If the list goes
        // up to class 3 but a kept pupil is in class 5, the level gets 5 below.
        classes.setSql(s("SELECT Niv, max(NumClass) AS Highest FROM Eleves"
                         " WHERE Niv BETWEEN 1 AND 4 GROUP BY Niv"));
        classes.open();
        for (classes.first(); !classes.eof(); classes.next()) {
            occupied.insert(int(classes.field(s("Niv")).asInteger()),
                            int(classes.field(s("Highest")).asInteger()));
        }
    }
    if (!levels.isActive())
        levels.open();
    // The set may have been open since before the import, so its rows are read again before they
    // are edited.
    levels.refresh();
    for (levels.first(); !levels.eof(); levels.next()) {
        const int niv = int(levels.field(s("Niv")).asInteger());
        if (niv < 1 || niv > 4)
            continue;
        levels.edit();
        // A level with no pupil in the list or in Eleves gets 0.
        levels.field(s("Div")).setAsInteger(std::max(highest.value(niv, 0),
                                                     occupied.value(niv, 0)));
        levels.post();
    }
    transaction.commit();
    return outcome;
}

// Records the accepted rows in ELV, replacing the former content as writeStateTable does for ELV2.
// The number is stored twice, as text and as a value: "0001120300420000" and 1120300420000.
void writeWorkTable(db::Database &install, const PupilList &list)
{
    db::Transaction transaction(install);
    install.deleteTable(s("ELV"));
    install.createTable(*schema::table(s("ELV")));
    for (const ListRow &row : list.rows) {
        install.execSql(s("INSERT INTO ELV (n_secur, n_secur2, Niv, NumClass, Nom, Prenom,"
                          " Dtness, Lieuness, Sex, Sys) VALUES (:n, :n2, :niv, :numClass, :nom,"
                          " :prenom, :dtness, :lieuness, :sex, :sys)"),
                        {{s("n"), row.nSecur},
                         {s("n2"), row.nSecur.toDouble()},
                         {s("niv"), orNull(row.niv.left(20))},
                         {s("numClass"), row.numClass},
                         {s("nom"), orNull(row.nom.left(20))},
                         {s("prenom"), orNull(row.prenom.left(20))},
                         {s("dtness"), row.dtness.isValid() ? QVariant(row.dtness) : QVariant()},
                         {s("lieuness"), orNull(row.lieuness.left(20))},
                         {s("sex"), orNull(row.sex.left(20))},
                         {s("sys"), orNull(row.sys.left(20))}});
    }
    transaction.commit();
}

// Writes error.log in the working folder. With no errors the former log is deleted, so a log that
// is there does not speak of an older import.
void writeErrorLog(const QStringList &errors)
{
    const QString path = QDir::current().filePath(s("error.log"));
    if (errors.isEmpty()) {
        QFile::remove(path);
        return;
    }
    // QSaveFile replaces the former log only at commit, so a failed write does not leave half a
    // file. If it cannot be opened, the import goes on without a log.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    file.write((errors.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    file.commit();
}

QString doneMessage(const Outcome &outcome)
{
    QString text = s("العملية تمت بنجاح\n\nالتلاميذ المضافون : %1\nالتلاميذ المعدلون : %2\n"
                     "التلاميذ المحذوفون : %3\nالأسطر المرفوضة : %4")
                       .arg(outcome.added)
                       .arg(outcome.updated)
                       .arg(outcome.removed)
                       .arg(outcome.refused);
    // Kept pupils are mentioned only when there are some, and the reason is added when unreadable
    // rows, rather than the user's answer, kept them.
    if (outcome.kept > 0) {
        text += s("\nالتلاميذ غير الموجودين في القائمة المحتفظ بهم : %1").arg(outcome.kept);
        if (outcome.unreadable > 0) {
            text += s("\n(لم يحذف أي تلميذ لأن %1 من الأسطر بدون رقم تعريف وطني مقروء)")
                        .arg(outcome.unreadable);
        }
    }
    if (outcome.refused > 0) {
        text += s("\n\n") + refusalLines(outcome.errors);
        text += s("\n(أسباب الرفض في الملف error.log)");
    }
    return text;
}

// Tables whose rows belong to a pupil through a Mat column. A new table of that kind must be added
// here, or its rows outlive a removed pupil.
QStringList pupilRowTables()
{
    return {s("Notes"), s("Note_Lig"), s("BEF"), s("Cycle"),
            s("Abs"),   s("Diciplin"), s("Avis"), s("Sante")};
}

// Strictly more than half: 50 of 100 is false, 51 is true, and 0 of 0 is false. Doubling in 64
// bits cannot overflow.
bool removesMostPupils(int unlisted, int total)
{
    return unlisted > 0 && qint64(unlisted) * 2 > qint64(total);
}

// The warning in front appears under the same test that makes Cancel the default button, so the
// text and the buttons agree.
QString removalQuestion(const QList<Unlisted> &pupils, int total)
{
    QString text;
    if (removesMostPupils(int(pupils.size()), total)) {
        text = s("تنبيه : %1 من أصل %2 تلميذا في المؤسسة، أي أكثر من نصفهم، غير موجودين في القائمة."
                 "\nقد لا تكون هذه القائمة قائمة هذه المؤسسة.\n\n")
                   .arg(pupils.size())
                   .arg(total);
    }
    text += s("%1 من تلاميذ المؤسسة غير موجودين في القائمة وسيحذفون :").arg(pupils.size());
    // Names at most 15 pupils; with 20, a last line counts the other 5.
    const int shown = std::min<int>(int(pupils.size()), 15);
    for (int i = 0; i < shown; ++i) {
        const Unlisted &p = pupils.at(i);
        text += QLatin1Char('\n') + p.mat + s("  ") + p.nom + QLatin1Char(' ') + p.prenom;
    }
    if (pupils.size() > shown)
        text += s("\n… و %1 غيرهم").arg(pupils.size() - shown);
    text += s("\n\nهل تريد حذفهم ؟"
              "\nنعم : يحذفون مع نقاطهم وغياباتهم وكل ما يخصهم"
              "\nلا : تستورد القائمة ويبقون كما هم"
              "\nإلغاء : لا تستورد القائمة ولا يتغير شيء");
    return text;
}

// Runs the import from the file dialogs to the closing message. Unreadable workbooks are reported
// here, while a db::Error, such as those importPupils throws, goes on to the caller. Returning
// before importPupils leaves the school's pupils as they were, apart from edits settled on the
// way.
void MISEAJOUR1Click(QWidget *parent)
{
    TData1 &d = *Data1;
    // The work tables record what was read; the school's tables are not touched by them.
    const QString installFolder = s("D:\\VESKAN");
    QDir().mkpath(sys::resolvePath(installFolder));
    db::Database &install = db::Database::forFolder(installFolder, s("install.db"));
    // Both work tables are emptied before the first dialog, so a cancelled import does not leave
    // the rows of an earlier one.
    writeStateTable(install, {});
    writeWorkTable(install, {});
    const QString file = ui::interaction().openFileName(
        s("إستيراد Excel"), QDir::currentPath(), s("*.xls *.xlsx"), s("ELEVE.XLS"), parent);
    if (file.isEmpty())
        return;
    QString stateFile = ui::interaction().openFileName(
        s("إستيراد Excel"), QDir::currentPath(), s("*.xls *.xlsx"), s("etat_au_premier.xls"),
        parent);
    // Cancelling the second dialog does not cancel the import: the file of the usual name in the
    // working folder is tried instead.
    if (stateFile.isEmpty())
        stateFile = QDir::current().filePath(s("etat_au_premier.xls"));
    StateList state;
    PupilList list;
    try {
        state = readStateFile(stateFile);
    } catch (const office::Error &error) {
        ui::interaction().error(s("تعذرت قراءة ملف الحالة في أول أكتوبر، لم يتغير شيء:\n")
                                    + office::readFailure(stateFile, error),
                                parent);
        return;
    }
    writeStateTable(install, state);
    try {
        list = readPupilList(file);
    } catch (const office::Error &error) {
        // The state file was read by now, so its errors are logged even though the list gave
        // nothing.
        writeErrorLog(state.errors);
        ui::interaction().error(s("تعذرت قراءة قائمة التلاميذ، لم يتغير شيء:\n")
                                    + office::readFailure(file, error),
                                parent);
        return;
    }
    writeErrorLog(list.errors + state.errors);
    writeWorkTable(install, list);
    // Rows may have been read and all refused. Leaving here shows the reasons, which the error
    // importPupils throws for an empty list would not.
    if (list.rows.isEmpty()) {
        QString text = s("لا يحتوي الملف على أي سطر مقروء: لم يتغير شيء");
        if (!list.errors.isEmpty()) {
            text += s("\n\n") + refusalLines(list.errors)
                    + s("\n(أسباب الرفض في الملف error.log)");
        }
        ui::interaction().warning(text, parent);
        return;
    }

    // Edits still open in these sets are settled before the pupils are compared and the import
    // writes to the tables with its own statements.
    for (db::Table *set : {&d.Divs, &d.classes, &d.eleves, &d.ElevesTous}) {
        if (set->isActive())
            set->checkBrowseMode();
    }
    if (d.Societe.isActive())
        d.Societe.checkBrowseMode();
    QList<Unlisted> remove = unlistedPupils(d.Data, list);
    if (!remove.isEmpty()) {
        const int total = d.Data.scalar(s("SELECT count(*) FROM Eleves")).toInt();
        // The first button is the default: Cancel when most of the school would go.
        const bool most = removesMostPupils(int(remove.size()), total);
        const QList<ui::Button> buttons =
            most ? QList<ui::Button>{ui::Button::Cancel, ui::Button::Yes, ui::Button::No}
                 : QList<ui::Button>{ui::Button::Yes, ui::Button::No, ui::Button::Cancel};
        const ui::Button answer =
            ui::interaction().message(removalQuestion(remove, total),
                                      most ? ui::Icon::Warning : ui::Icon::Confirmation,
                                      buttons, parent);
        // Cancel, or an answer other than Yes and No, ends here. The work tables and error.log are
        // already written by then.
        if (answer != ui::Button::Yes && answer != ui::Button::No)
            return;
        // An empty list of removals makes importPupils count these pupils as kept.
        if (answer == ui::Button::No)
            remove.clear();
    }
    const int ann2 = int(d.Societe.field(s("Ann2")).asInteger());
    const Outcome outcome = importPupils(d.Data, list, ann2, d.Divs, remove);
    // Their photos go too, as when the pupil file deletes a pupil: in PHOTOS\ELEVES beside
    // the data folder, named from a true code only.
    if (!outcome.removedCodes.isEmpty() && !d.Data.folder().isEmpty()) {
        // For a data folder X/DATA the base is X, and the photos are in X/PHOTOS/ELEVES. This runs
        // after importPupils has committed, since a deleted file could not be brought back by a
        // rollback.
        const QString base =
            QDir::cleanPath(QDir(sys::resolvePath(d.Data.folder())).absoluteFilePath(s("..")));
        for (const QString &mat : outcome.removedCodes) {
            if (data::isPupilCode(mat)) {
                QFile::remove(sys::resolvePath(base + s("/PHOTOS/ELEVES/")
                                               + data::pupilPhotoName(mat)));
            }
        }
    }
    // The import wrote past these open sets, so they are read again to show the new state. Societe
    // was only read and needs no refresh.
    for (db::Table *set : {&d.Divs, &d.classes, &d.eleves, &d.ElevesTous}) {
        if (set->isActive())
            set->refresh();
    }
    ui::interaction().message(doneMessage(outcome), ui::Icon::Confirmation, {ui::Button::Ok},
                              parent);
}

} // namespace shell::pupilimport
