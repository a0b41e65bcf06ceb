/*
 * Turns distinction codes into Arabic names and titles, counts a term's codes per level, and fills
 * two work tables for printing. countLevels reads the school database and its result goes to
 * storeCounts, which writes the work database; fillPhotoSheet lays out pupils five to a row. Both
 * writers make their table anew and fill it in one transaction, so nothing of an earlier printing
 * is left in it.
 */
#include "grades/Distinctions.h"

#include "data/schema/Schema.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace grades::distinctions {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

struct Kind
{
    const char *name;
    const char *listTitle;
    const char *certificateTitle;
};

// Index: the code.
const Kind kinds[8] = {
    {"", "", ""},
    {"توبيخ", "الموبخين", ""},
    {"إنذار", "المنذرين", ""},
    {"لا شيء", "متوسطي المستوى", ""},
    {"لوحة شرف", "قائمة التلاميذ المشرفين", "شهادة لوحة شرف"},
    {"تشجيع", "قائمة التلاميذ المشجعين", "شهادة تشجيع"},
    {"تهنئة", "قائمة التلاميذ المهنئين", "شهادة تهنئة"},
    {"إمتياز", "قائمة التلاميذ المهنئين بامتياز", "شهادة إمتياز"},
};

// Codes outside 1 to 7 share the empty entry 0, so a 0 or a 9 gives empty texts instead of reading
// past the array.
const Kind &kind(int code)
{
    return kinds[code >= 1 && code <= 7 ? code : 0];
}

// Guards the column name that countLevels builds from the term. termName does not use it and gives
// an empty text for a wrong term.
void checkTerm(int term)
{
    if (term < 1 || term > 3)
        throw db::Error(QStringLiteral("term %1 out of 1..3").arg(term));
}

// Makes a work table anew from its layout.
void recreate(db::Database &work, const QString &table)
{
    // The layout is looked up before the old table is dropped, so an unknown name throws with the
    // old table still there.
    const db::TableDef *def = schema::table(table);
    if (!def)
        throw db::Error(QStringLiteral("no layout for %1").arg(table));
    work.deleteTable(table);
    work.createTable(*def);
}

} // namespace

QString name(int code)
{
    return u(kind(code).name);
}

QString listTitle(int code)
{
    return u(kind(code).listTitle);
}

QString certificateTitle(int code)
{
    return u(kind(code).certificateTitle);
}

QString termName(int term)
{
    switch (term) {
    case 1:
        return u("الفصل الأول");
    case 2:
        return u("الفصل الثاني");
    case 3:
        return u("الفصل الثالث");
    default:
        return {};
    }
}

// The tests are not exclusive and a later one overrides an earlier: month 9 sets 1, then 3. With
// else-if September would become the first term. A number outside 1 to 12 gives 1.
int termOfMonth(int month)
{
    int term = 1;
    if (month >= 9 && month <= 12)
        term = 1;
    if (month >= 1 && month <= 3)
        term = 2;
    if (month >= 4 && month <= 9)
        term = 3;
    return term;
}

// The levels are listed first and the counts filled in afterwards, so a level without any
// distinction still appears, with zeros. Counts for a level number that Divs does not hold are
// dropped.
QList<LevelCounts> countLevels(db::Database &school, int term)
{
    checkTerm(term);
    QList<LevelCounts> levels;
    db::Query divs(&school);
    divs.setSql(QStringLiteral("select Niv, Label from Divs order by Niv desc"));
    divs.open();
    for (divs.first(); !divs.eof(); divs.next()) {
        LevelCounts level;
        level.level = int(divs.field(QStringLiteral("Niv")).asInteger());
        level.label = divs.field(QStringLiteral("Label")).asString();
        levels.append(level);
    }
    divs.close();

    // The term picks the column; it is a checked number, never text from outside.
    db::Query counts(&school);
    // arg() replaces each %1, so term 2 reads N_Ijaza2 throughout. The range 1 to 7 leaves out
    // empty and zero codes and keeps Code within the eight places of byCode.
    counts.setSql(QStringLiteral("select Niv, N_Ijaza%1 as Code, count(*) as N from Notes "
                                 "where N_Ijaza%1 between 1 and 7 group by Niv, N_Ijaza%1")
                      .arg(term));
    counts.open();
    for (counts.first(); !counts.eof(); counts.next()) {
        const int niv = int(counts.field(QStringLiteral("Niv")).asInteger());
        const int code = int(counts.field(QStringLiteral("Code")).asInteger());
        for (LevelCounts &level : levels) {
            if (level.level == niv)
                level.byCode[code] = int(counts.field(QStringLiteral("N")).asInteger());
        }
    }
    return levels;
}

void storeCounts(db::Database &work, const QList<LevelCounts> &counts)
{
    db::Transaction transaction = work.transaction();
    recreate(work, QStringLiteral("StatIjaza"));
    int n = 0;
    for (const LevelCounts &level : counts) {
        QVariantMap row{{QStringLiteral("n"), ++n},
                        {QStringLiteral("niv"), level.level},
                        {QStringLiteral("label"), level.label}};
        for (int code = 1; code <= 7; ++code)
            row.insert(QStringLiteral("c%1").arg(code), level.byCode[code]);
        work.execSql(QStringLiteral("insert into StatIjaza (N, Niv, Label, Ijaza1, Ijaza2, "
                                    "Ijaza3, Ijaza4, Ijaza5, Ijaza6, Ijaza7) values (:n, :niv, "
                                    ":label, :c1, :c2, :c3, :c4, :c5, :c6, :c7)"),
                     row);
    }
    transaction.commit();
}

int fillPhotoSheet(db::Database &work, const QList<SheetPupil> &pupils, int limit)
{
    db::Transaction transaction = work.transaction();
    recreate(work, QStringLiteral("PH"));
    int rows = 0;
    for (int first = 0; first < pupils.size(); first += 5) {
        // first counts from 0. With a limit of 7 the rows starting at 1 and 6 are made and the one
        // starting at 11 is not: two rows, up to ten pupils. A limit of 0 makes none, a negative
        // one sets no bound.
        if (limit >= 0 && first + 1 > limit)
            break;
        ++rows;
        QStringList columns{QStringLiteral("N")};
        QStringList values{QStringLiteral(":n")};
        QVariantMap row{{QStringLiteral("n"), rows}};
        // The last row may be short: of 12 pupils the third row holds numbers 11 and 12, and its
        // insert names only the columns ending in 1 and 2.
        for (int k = 1; k <= 5 && first + k - 1 < pupils.size(); ++k) {
            const SheetPupil &p = pupils.at(first + k - 1);
            for (const char *f : {"N", "Nom", "Class", "Note", "Mat"}) {
                const QString column = QString::fromLatin1(f) + QString::number(k);
                columns << column;
                values << QLatin1Char(':') + column;
            }
            row.insert(QStringLiteral("N%1").arg(k), first + k);
            row.insert(QStringLiteral("Nom%1").arg(k), p.name);
            row.insert(QStringLiteral("Class%1").arg(k), p.className);
            row.insert(QStringLiteral("Note%1").arg(k), p.average);
            row.insert(QStringLiteral("Mat%1").arg(k), p.mat);
        }
        work.execSql(QStringLiteral("insert into PH (%1) values (%2)")
                         .arg(columns.join(QStringLiteral(", ")),
                              values.join(QStringLiteral(", "))),
                     row);
    }
    transaction.commit();
    return rows;
}

void dropPhotoSheet(db::Database &work)
{
    work.deleteTable(QStringLiteral("PH"));
}

} // namespace grades::distinctions
