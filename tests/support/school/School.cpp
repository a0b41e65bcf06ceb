/*
 * Makes a school database in a temporary folder and fills it with plausible rows for tests. The
 * add methods look up the table's layout, lay the caller's fields over their defaults with
 * merged(), and hand the result to insert(), which converts values with stored() and supplies a
 * missing auto-increment key; addSubject() updates instead when the subject exists. An unknown
 * table or field, or a value that does not fit its type, throws std::invalid_argument. Grade
 * lines, results sheets and pupil absences copy data from the pupil, who must be added first.
 * dump() reads the file back independently of the open database.
 */
#include "tests/support/school/School.h"

#include "data/AccessCode.h"
#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cmath>
#include <functional>
#include <stdexcept>

#include <sqlite3.h>

namespace testsupport {

namespace {

// addPupil() indexes both boys and girls with the length of boys, so girls must never become the
// shorter list.
const char *const boys[] = {"محمد", "أحمد", "يوسف", "عبد الرحمن",
                            "إسلام", "أمين", "رياض", "سفيان"};
const char *const girls[] = {"فاطمة", "مريم", "أميرة", "سارة", "خديجة", "إيمان", "ياسمين", "هبة"};
// Eleven family names and eight first names share no common factor, so default name pairs within
// one sex repeat only after 88 pupil numbers.
const char *const families[] = {"بن علي", "بوعلام", "سعيدي", "حمادي", "زروقي", "بلقاسم",
                                "مرابط", "عمراني", "قاسمي", "شريف", "بوزيد"};

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Quoting is needed for columns such as Order, which is an SQL keyword; an embedded quote is
// doubled, as SQL requires.
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace('"', QStringLiteral("\"\""));
    return '"' + q + '"';
}

// Being noreturn, it lets layout() and fieldOf() dereference their pointer after the null check
// without another branch.
[[noreturn]] void refuse(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

const db::TableDef &layout(const QString &table)
{
    const db::TableDef *def = schema::table(table);
    if (!def)
        refuse(QStringLiteral("No table %1 in the layouts").arg(table));
    return *def;
}

const db::FieldDef &fieldOf(const db::TableDef &def, const QString &name)
{
    const db::FieldDef *f = def.field(name);
    if (!f)
        refuse(QStringLiteral("No field %1 in table %2").arg(name, def.name));
    return *f;
}

// A value in the form the dataset layer stores for the field's type.
QVariant stored(const db::TableDef &def, const db::FieldDef &f, const QVariant &value)
{
    // An invalid or null value becomes an empty QVariant, which insert() binds as NULL and
    // whereClause() turns into IS NULL.
    if (!value.isValid() || value.isNull())
        return {};
    const QString where = QStringLiteral("%1.%2").arg(def.name, f.name);
    switch (f.type) {
    case db::FieldType::Alpha:
    case db::FieldType::Memo:
    case db::FieldType::FmtMemo: {
        const QString s = value.toString();
        // The length counts UTF-16 units, not bytes, so an Arabic letter counts as one. A size of
        // 0 means no limit is checked.
        if (f.size > 0 && s.size() > f.size)
            refuse(QStringLiteral("%1 holds %2 characters: '%3' is longer")
                       .arg(where).arg(f.size).arg(s));
        return s;
    }
    case db::FieldType::Short:
    case db::FieldType::Long:
    case db::FieldType::AutoInc: {
        bool ok = false;
        // Going through double accepts 3, 3.0 and "3" alike, while 3.5 and "abc" are refused
        // instead of being rounded or stored as 0.
        const double n = value.toDouble(&ok);
        if (!ok || n != std::floor(n))
            refuse(QStringLiteral("%1 takes whole numbers, not '%2'")
                       .arg(where, value.toString()));
        return qint64(n);
    }
    case db::FieldType::Number: {
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (!ok)
            refuse(QStringLiteral("%1 takes numbers, not '%2'").arg(where, value.toString()));
        return n;
    }
    case db::FieldType::Date: {
        // A string must be an ISO date: "2024-10-01" is taken, "01/10/2024" is refused.
        QDate date = value.toDate();
        if (value.typeId() == QMetaType::QString)
            date = QDate::fromString(value.toString(), Qt::ISODate);
        if (!date.isValid())
            refuse(QStringLiteral("%1 takes dates, not '%2'").arg(where, value.toString()));
        return date;
    }
    case db::FieldType::Logical:
        return value.toBool();
    default:
        // Types not listed above pass through unconverted and unchecked.
        return value;
    }
}

// Defaults the table's layout does not have are dropped; given fields must exist.
Row merged(const db::TableDef &def, const Row &defaults, const Row &fields)
{
    // Both loops key the row by the layout's own spelling of the field name, so a given field
    // replaces its default instead of standing beside it as a second entry. The given fields go in
    // last and therefore win.
    Row row;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (def.field(it.key()))
            row.insert(def.field(it.key())->name, it.value());
    }
    for (auto it = fields.begin(); it != fields.end(); ++it)
        row.insert(fieldOf(def, it.key()).name, it.value());
    return row;
}

QString classLabel(int niv, int numClass)
{
    // For example, level 1 and class 3 give "1.م.3".
    return QString::number(niv) + QStringLiteral(".م.") + QString::number(numClass);
}

} // namespace

struct School::Private
{
    // Declared before the database so that it is destroyed after it: the folder must outlive the
    // connection to the file inside it.
    WorkDir workDir;
    QString dataFolder;
    std::unique_ptr<db::Database> database;
    int year = 2024;
    // Counts addPupil() calls and never goes down; it feeds the default number, names and birth
    // date of each pupil.
    int pupils = 0;

    // " WHERE a = :w0 AND b IS NULL", the values bound into params.
    QString whereClause(const db::TableDef &def, const Row &where, QVariantMap &params) const
    {
        // Null needs its own form because "= NULL" matches no row in SQL. The counter advances
        // over null terms too, so the parameter numbers may have gaps but stay unique.
        QStringList terms;
        int i = 0;
        for (auto it = where.begin(); it != where.end(); ++it, ++i) {
            const db::FieldDef &f = fieldOf(def, it.key());
            const QVariant v = stored(def, f, it.value());
            if (v.isNull()) {
                terms << quoted(f.name) + QStringLiteral(" IS NULL");
            } else {
                const QString name = QStringLiteral("w%1").arg(i);
                terms << quoted(f.name) + QStringLiteral(" = :") + name;
                params.insert(name, v);
            }
        }
        return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(" AND ");
    }

    QVariantMap pupil(const QString &mat)
    {
        static const QStringList fields = {"Niv", "NumClass", "Groupe", "Nom", "Prenom",
                                           "Sex", "Redoublant", "Ordre"};
        // The row is counted first because a null read from a field cannot tell a missing pupil
        // from an empty column.
        const QVariant found = database->scalar(
            QStringLiteral("SELECT count(*) FROM \"Eleves\" WHERE \"Mat\" = :mat"),
            {{"mat", mat}});
        if (found.toInt() == 0)
            refuse(QStringLiteral("No pupil %1").arg(mat));
        QVariantMap values;
        for (const QString &f : fields) {
            values.insert(f, database->scalar(
                                 QStringLiteral("SELECT %1 FROM \"Eleves\" WHERE \"Mat\" = :mat")
                                     .arg(quoted(f)),
                                 {{"mat", mat}}));
        }
        return values;
    }
};

School::School()
    : School(Making::Copied)
{
}

School::School(Making making)
    : d(new Private)
{
    // A test school's codes are throwaway: at the standard cost their hashing was most of the
    // time of the tests that log in.
    accesscode::setCost(accesscode::Cost::Least);
    d->dataFolder = d->workDir.filePath(QStringLiteral("DATA"));
    if (making == Making::Built)
        schema::createEmptySchool(d->dataFolder);
    else
        makeEmptySchool(d->dataFolder);
    // The database file must be in place before the connection opens, and the connection must be
    // open before setYear() writes through it.
    d->database = std::make_unique<db::Database>(QStringLiteral("TestSchool"), d->dataFolder);
    d->database->open();
    setYear(d->year);
}

School::~School()
{
    // Closed explicitly while the folder still exists; the working folder is deleted only when the
    // private data goes.
    d->database->close();
}

WorkDir &School::workDir()
{
    return d->workDir;
}

QString School::dataFolder() const
{
    return d->dataFolder;
}

db::Database &School::database()
{
    return *d->database;
}

void School::setYear(int ann1)
{
    // Stores, for 2024, the pair 2024 and 2025. Rows added earlier keep the year label and dates
    // they were given, so a test that needs another year sets it before adding rows.
    d->year = ann1;
    d->database->execSql(QStringLiteral("UPDATE \"Societe\" SET \"Ann1\" = :a1, \"Ann2\" = :a2"),
                         {{"a1", ann1}, {"a2", ann1 + 1}});
}

int School::year() const
{
    return d->year;
}

QString School::yearLabel() const
{
    // The later year comes first: 2024 gives "2025-2024".
    return QStringLiteral("%1-%2").arg(d->year + 1).arg(d->year);
}

void School::addLevel(int niv, int classes, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Divs"));
    const Row row = merged(def,
                           {{"Niv", niv},
                            {"Div", classes},
                            {"Label", QString::number(niv) + QStringLiteral(" متوسط")},
                            {"Passage", false}},
                           fields);
    // The level is replaced, not duplicated: any row with the same Niv goes first. The number is
    // taken from the merged row, so a Niv given in the fields decides which level is replaced.
    d->database->execSql(QStringLiteral("DELETE FROM \"Divs\" WHERE \"Niv\" = :niv"),
                         {{"niv", row.value("Niv")}});
    insert(def.name, row);
}

void School::addClass(int niv, int numClass, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Classes"));
    // Unlike addLevel(), this does not look for an existing row. The label is built from the
    // arguments, so fields that override the level or class number need to give Class as well.
    insert(def.name, merged(def,
                            {{"Niv", niv},
                             {"Numclass", numClass},
                             {"Groupe", 0},
                             {"Class", classLabel(niv, numClass)}},
                            fields));
}

void School::addSubject(int numMat, int coefficient, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Matieres"));
    // This row holds just the number, the four coefficients and the caller's fields. The remaining
    // defaults stay out of it, so that updating an existing subject leaves its other columns
    // alone.
    Row coefficients = {{"NumMat", numMat}};
    for (int n = 1; n <= 4; ++n)
        coefficients.insert(QStringLiteral("Coof%1").arg(n), coefficient);
    const Row row = merged(def, coefficients, fields);
    if (count(def.name, {{"NumMat", row.value("NumMat")}}) == 0) {
        // A new subject gets the full defaults, with the row built above laid over them as the
        // given fields.
        Row fresh = merged(def,
                           {{"Order", 1},
                            {"P6", numMat},
                            {"Bef", QStringLiteral("لا")},
                            {"Niv1", 1},
                            {"Niv2", 2},
                            {"Niv3", 3},
                            {"Niv4", 4}},
                           row);
        // Unless given, NO continues from the highest one in the table: after 7 comes 8, and an
        // empty table starts at 1.
        if (!fresh.contains("NO")) {
            fresh.insert("NO", d->database->scalar(
                                   QStringLiteral("SELECT coalesce(max(\"NO\"), 0) + 1 "
                                                  "FROM \"Matieres\"")));
        }
        insert(def.name, fresh);
        return;
    }
    QStringList sets;
    QVariantMap params;
    int i = 0;
    // Only the columns present in the row are set. The values are named v0, v1 and so on, which
    // keeps them apart from the num parameter of the WHERE clause.
    for (auto it = row.begin(); it != row.end(); ++it, ++i) {
        const QString name = QStringLiteral("v%1").arg(i);
        sets << quoted(it.key()) + QStringLiteral(" = :") + name;
        params.insert(name, stored(def, fieldOf(def, it.key()), it.value()));
    }
    params.insert("num", row.value("NumMat"));
    d->database->execSql(QStringLiteral("UPDATE \"Matieres\" SET %1 WHERE \"NumMat\" = :num")
                             .arg(sets.join(", ")),
                         params);
}

QString School::addPupil(const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Eleves"));
    // The counter advances even when the caller gives a Mat, so generated numbers can skip but do
    // not repeat within one school.
    const int n = ++d->pupils;
    // Sex and level are read from the caller's fields before merging, because the default first
    // name and birth date depend on them.
    const bool girl = fields.value("Sex").toString() == QStringLiteral("أنثى");
    const int niv = fields.value("Niv", 1).toInt();
    // A first-level pupil is born 11 years before the school year, and one year earlier for each
    // further level. Level 2 and pupil 30 in 2024 give 2012, month 1 + 6 and day 1 + 2: 3 July
    // 2012. The day never exceeds 28, so the date exists in every month.
    const QDate birth(d->year - 11 - (niv > 0 ? niv - 1 : 0), 1 + n % 12, 1 + n % 28);
    const int names = int(std::size(boys));
    // The default Mat is the two-digit year and the four-digit pupil number: the seventh pupil of
    // 2024 is "24/0007".
    const Row row = merged(
        def,
        {{"Mat", QStringLiteral("%1/%2").arg(d->year % 100, 2, 10, QChar('0'))
                     .arg(n, 4, 10, QChar('0'))},
         {"Ordre", n},
         {"Num", n},
         {"Niv", 1},
         {"NumClass", 1},
         {"Groupe", 0},
         {"Nom", text(families[n % int(std::size(families))])},
         {"Prenom", text(girl ? girls[n % names] : boys[n % names])},
         {"Sex", girl ? QStringLiteral("أنثى") : QStringLiteral("ذكر")},
         {"Natio", QStringLiteral("جزائرية")},
         {"Ness", "D"},
         {"Dtness", birth},
         {"AnnNess", birth.year()},
         {"Lieuness", QStringLiteral("سطيف")},
         {"Sys", 1},
         {"DernierEts", 0},
         {"Redoublant", QStringLiteral("لا")},
         {"Disponse", QStringLiteral("لا")},
         {"Pauvre", QStringLiteral("لا")},
         {"Note5", 19},
         {"DateEntree", QDate(d->year, 9, 1)}},
        fields);
    insert(def.name, row);
    // Taken from the merged row, so a Mat chosen by the caller is what comes back for use in
    // addGradeLine() and the like.
    return row.value("Mat").toString();
}

int School::addStaff(const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("personns"));
    const bool teacher = fields.value("Nature", 1).toInt() == 1;
    int mat = fields.value("Mat").toInt();
    // Without a given Mat, teachers (Nature 1) are numbered from 101 and other staff from 1, each
    // continuing from the highest number in its own range. The two queries keep the ranges apart,
    // so adding a teacher does not shift the numbers of the others.
    if (!fields.contains("Mat")) {
        const QString sql = teacher
            ? QStringLiteral("SELECT coalesce(max(\"Mat\"), 100) + 1 FROM \"personns\" "
                             "WHERE \"Mat\" > 100")
            : QStringLiteral("SELECT coalesce(max(\"Mat\"), 0) + 1 FROM \"personns\" "
                             "WHERE \"Mat\" < 100");
        mat = d->database->scalar(sql).toInt();
    }
    const int names = int(std::size(boys));
    // The names follow from the staff number, so the same Mat yields the same default names. Only
    // a teacher gets a default subject, number 10; for others Nummat stays null.
    const Row row = merged(def,
                           {{"Mat", mat},
                            {"Nature", teacher ? 1 : 2},
                            {"Nom", text(families[mat % int(std::size(families))])},
                            {"Prenom", text(boys[mat % names])},
                            {"Sex", QStringLiteral("ذكر")},
                            {"Profess", teacher ? 52 : 1},
                            {"Nummat", teacher ? QVariant(10) : QVariant()},
                            {"Position1", QStringLiteral("مرسم")},
                            {"Respclass", false},
                            {"Respmat", false}},
                           fields);
    insert(def.name, row);
    return row.value("Mat").toInt();
}

void School::addGradeLine(const QString &mat, int matiere, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Note_Lig"));
    // The pupil's class, names and order are copied as they stand now; a later change to the pupil
    // does not reach this line.
    const QVariantMap p = d->pupil(mat);
    const int niv = p.value("Niv").toInt();
    Row defaults = {{"Mat", mat},
                    {"Niv", p.value("Niv")},
                    {"NumClass", p.value("NumClass")},
                    {"Groupe", p.value("Groupe")},
                    {"Matiere", matiere},
                    {"Order", 1},
                    {"Annee", yearLabel()},
                    {"Enom", p.value("Nom")},
                    {"Eprenom", p.value("Prenom")},
                    {"sex", p.value("Sex")},
                    {"Redoublant", p.value("Redoublant")},
                    {"Ordre", p.value("Ordre")},
                    {"N_Obs1", 0},
                    {"N_Obs2", 0},
                    {"N_Obs3", 0}};
    // The digit in the subject's CoofN column is the pupil's level: a level 3 pupil takes Coof3.
    // Outside levels 1 to 4 there is no such column, so the coefficient stays 1 and Order stays at
    // its default, as they do when the lookup gives null.
    int coefficient = 1;
    if (niv >= 1 && niv <= 4) {
        const QVariant c = d->database->scalar(
            QStringLiteral("SELECT \"Coof%1\" FROM \"Matieres\" WHERE \"NumMat\" = :m").arg(niv),
            {{"m", matiere}});
        if (!c.isNull())
            coefficient = c.toInt();
        const QVariant order = d->database->scalar(
            QStringLiteral("SELECT \"Order\" FROM \"Matieres\" WHERE \"NumMat\" = :m"),
            {{"m", matiere}});
        if (!order.isNull())
            defaults.insert("Order", order);
    }
    // One coefficient fills all four columns of the grade line; a test that needs them to differ
    // passes them in the fields.
    for (const char *f : {"Coof1", "Coof2", "Coof3", "CoofR"})
        defaults.insert(f, coefficient);
    insert(def.name, merged(def, defaults, fields));
}

void School::addResultsSheet(const QString &mat, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Notes"));
    const QVariantMap p = d->pupil(mat);
    // Cut here because stored() refuses a text longer than its field instead of shortening it.
    const QString name = (p.value("Nom").toString() + ' ' + p.value("Prenom").toString()).left(20);
    Row defaults = {{"Mat", mat},
                    {"Niv", p.value("Niv")},
                    {"NumClass", p.value("NumClass")},
                    {"Groupe", p.value("Groupe")},
                    {"Annee", yearLabel()},
                    {"Nom", name},
                    {"N_DesConsProf", 0}};
    // Generates the numbered column names for 1 to 3; merged() drops those the layout does not
    // have.
    for (int t = 1; t <= 3; ++t) {
        defaults.insert(QStringLiteral("N_Ijaza%1").arg(t), 0);
        defaults.insert(QStringLiteral("N_ObsConsProf%1").arg(t), 0);
        defaults.insert(QStringLiteral("N_ObsConseillé%1").arg(t), 0);
    }
    insert(def.name, merged(def, defaults, fields));
}

int School::addAbsence(const QString &mat, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Abs"));
    const QVariantMap p = d->pupil(mat);
    const QDate day(d->year, 10, 1);
    // The default is a single day, 1 October of the school's first year. Start and end are
    // separate defaults, so moving one of them in the fields leaves the other on that day. The
    // result is the auto-increment key from insert().
    return int(insert(def.name, merged(def,
                                       {{"Mat", mat},
                                        {"Niv", p.value("Niv")},
                                        {"Annee", yearLabel()},
                                        {"DateAbs", day},
                                        {"DateFin", day},
                                        {"ABS", QStringLiteral("غير مبرر")},
                                        {"TP", 0},
                                        {"Dure", QStringLiteral("يوم كامل")}},
                                       fields)));
}

int School::addStaffAbsence(int mat, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Absences"));
    const QDate day(d->year, 10, 1);
    // Nature is copied from the staff row. Nothing here refuses an unknown number, unlike
    // addAbsence(), which goes through pupil().
    const QVariant nature = value(QStringLiteral("personns"), QStringLiteral("Nature"),
                                  {{"Mat", mat}});
    return int(insert(def.name, merged(def,
                                       {{"Mat", mat},
                                        {"Nature", nature},
                                        {"Debut", day},
                                        {"Fin", day},
                                        {"Justif", QStringLiteral("غير مبرر")},
                                        {"Dicision", QStringLiteral("بدون راتب")},
                                        {"Type", QStringLiteral("خاصة")},
                                        {"TP", 0}},
                                       fields)));
}

int School::addLateness(int mat, const Row &fields)
{
    const db::TableDef &def = layout(QStringLiteral("Retards"));
    const QVariant nature = value(QStringLiteral("personns"), QStringLiteral("Nature"),
                                  {{"Mat", mat}});
    return int(insert(def.name, merged(def,
                                       {{"Mat", mat},
                                        {"Nature", nature},
                                        {"DRetard", QDate(d->year, 10, 1)},
                                        {"Dure", QStringLiteral("10")},
                                        {"Unit", QStringLiteral("دق")},
                                        {"Justif", QStringLiteral("غير مبرر")},
                                        {"Dicision", QStringLiteral("بدون راتب")}},
                                       fields)));
}

qint64 School::insert(const QString &table, const Row &fields)
{
    const db::TableDef &def = layout(table);
    QStringList names;
    QStringList marks;
    QVariantMap params;
    // Stays 0, and is returned as such, when the table has no auto-increment field.
    qint64 autoValue = 0;
    const db::FieldDef *autoField = nullptr;
    for (const db::FieldDef &f : def.fields) {
        if (f.type == db::FieldType::AutoInc)
            autoField = &f;
    }
    bool autoGiven = false;
    int i = 0;
    for (auto it = fields.begin(); it != fields.end(); ++it, ++i) {
        const db::FieldDef &f = fieldOf(def, it.key());
        const QString name = QStringLiteral("p%1").arg(i);
        const QVariant v = stored(def, f, it.value());
        names << quoted(f.name);
        marks << QStringLiteral(":") + name;
        params.insert(name, v);
        // Compared by address, which relies on def.field() returning pointers into def.fields, the
        // list searched above.
        if (&f == autoField) {
            autoGiven = true;
            autoValue = v.toLongLong();
        }
    }
    if (autoField && !autoGiven) {
        // The key is worked out here as the highest plus one, so that it can be returned without
        // asking the database afterwards. Between this read and the insert no other connection may
        // add a row to the table.
        autoValue = d->database
                        ->scalar(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                     .arg(quoted(autoField->name), quoted(def.name)))
                        .toLongLong();
        names << quoted(autoField->name);
        marks << QStringLiteral(":auto");
        params.insert("auto", autoValue);
    }
    // Names and marks grow in step, which keeps each column lined up with its value. Identifiers
    // cannot be bound as parameters, so they are quoted into the text.
    d->database->execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(quoted(def.name), names.join(", "), marks.join(", ")),
                         params);
    return autoValue;
}

int School::count(const QString &table, const Row &where)
{
    const db::TableDef &def = layout(table);
    QVariantMap params;
    // An empty condition adds no WHERE clause, so every row of the table is counted.
    const QString sql = QStringLiteral("SELECT count(*) FROM ") + quoted(def.name)
                        + d->whereClause(def, where, params);
    return d->database->scalar(sql, params).toInt();
}

QVariant School::value(const QString &table, const QString &field, const Row &where)
{
    const db::TableDef &def = layout(table);
    const db::FieldDef &f = fieldOf(def, field);
    QVariantMap params;
    // With several matches and no ordering, which row answers is not defined; the condition should
    // single out one row.
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted(f.name), quoted(def.name))
                        + d->whereClause(def, where, params) + QStringLiteral(" LIMIT 1");
    return d->database->scalar(sql, params);
}

void School::makeEmptySchool(const QString &dataFolder)
{
#ifdef VK_EMPTY_SCHOOL_FILE
    const QString empty = QStringLiteral(VK_EMPTY_SCHOOL_FILE);
#else
    const QString empty;
#endif
    // Without the build's copy (a build that skipped it), the slow way.
    if (empty.isEmpty() || !QFile::exists(empty)) {
        schema::createEmptySchool(dataFolder);
        return;
    }
    // The plain file calls below need the resolved path, whereas createEmptySchool() is handed the
    // folder as given.
    const QString folder = db::Database::resolvePath(dataFolder);
    if (!QDir().mkpath(folder))
        throw db::Error(QStringLiteral("Cannot create the folder %1").arg(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("school.db"));
    // QFile::copy() does not overwrite and would fail with no reason given; this check names the
    // actual cause.
    if (QFile::exists(file))
        throw db::Error(QStringLiteral("The folder already holds a school: %1").arg(file));
    if (!QFile::copy(empty, file))
        throw db::Error(QStringLiteral("Cannot copy the empty school to %1").arg(file));
    // A copy keeps the build's permissions; the program's own files are writable.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner | QFile::ReadOwner);
}

QByteArray School::dump() const
{
    // A connection of its own, read only, so that what the program's connections cache counts
    // for nothing.
    const QByteArray file = (d->dataFolder + QStringLiteral("/school.db")).toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.toStdString());
    }
    QByteArray out;
    const auto each = [&](const QByteArray &sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
            const std::string message = sqlite3_errmsg(db);
            // No object owns the connection, so it is closed before the throw; the message is
            // copied first because it belongs to the connection.
            sqlite3_close(db);
            throw std::runtime_error(message);
        }
        while (sqlite3_step(statement) == SQLITE_ROW)
            row(statement);
        sqlite3_finalize(statement);
    };
    QList<QByteArray> tables;
    // Sorting by type and name makes the dump independent of the order in which the tables and
    // indexes were created.
    each("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt *s) {
        const auto text = [s](int c) {
            const unsigned char *value = sqlite3_column_text(s, c);
            // The sql column is null for indexes SQLite makes itself, so null has to become an
            // empty text.
            return value ? QByteArray(reinterpret_cast<const char *>(value)) : QByteArray();
        };
        const QByteArray type = text(0);
        const QByteArray name = text(1);
        out += type + ' ' + name + ": " + text(2) + '\n';
        if (type == "table")
            tables << name;
    });
    for (const QByteArray &table : std::as_const(tables)) {
        QByteArray name = table;
        name.replace('"', "\"\"");
        out += "rows of " + table + '\n';
        // The rowid order is explicit so that equal contents give equal dumps, which makes two of
        // them comparable byte for byte.
        each("SELECT * FROM \"" + name + "\" ORDER BY rowid", [&](sqlite3_stmt *s) {
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const int type = sqlite3_column_type(s, c);
                // The storage type goes in front so that equal-looking values differ: the integer
                // 1 becomes "1:31|" and the text "1" becomes "3:31|". Likewise null gives "5:|"
                // and an empty text "3:|".
                out += QByteArray::number(type) + ':';
                if (type == SQLITE_FLOAT) {
                    // The raw bytes of the double are dumped because its text form is rounded and
                    // could hide a small difference.
                    const double value = sqlite3_column_double(s, c);
                    out += QByteArray(reinterpret_cast<const char *>(&value), sizeof value)
                               .toHex();
                } else if (type != SQLITE_NULL) {
                    // The blob is fetched before its length because this call may convert the
                    // value to text, and the byte count must be that of the converted form.
                    const char *bytes = static_cast<const char *>(sqlite3_column_blob(s, c));
                    out += QByteArray(bytes, sqlite3_column_bytes(s, c)).toHex();
                }
                out += '|';
            }
            out += '\n';
        });
    }
    sqlite3_close(db);
    return out;
}

} // namespace testsupport
