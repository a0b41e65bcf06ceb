/*
 * Counts the fourth year's results records into fixed tables, where a cell is a line's SQL
 * condition joined to its column's. definition() holds the tables as data and both entry points
 * read it: shape() makes the captions with zero counts, and compute() fills such a shape.
 * compute() first registers its conditions with a Counter and keeps the returned indexes, then
 * runs the Counter once and puts the values back by index. Sections, lines and columns therefore
 * keep one order in the definition, the shape and the index lists.
 */
#include "orientation/ExamStatistics.h"

#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

#include <stdexcept>

namespace orientation::examstats {

QString girl()
{
    return QString::fromUtf8("أنثى");
}

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Conditions are on the results record N (and the pupil E for the girls); the level is in the
// query's where clause, so "1" is every record of the fourth year.
struct LineDef
{
    const char *caption;
    // SQL test placed inside a CASE WHEN. A comparison with a NULL average is not true, so such a
    // record falls in no band, though "1" still counts it.
    const char *condition;
    const char *base; // nullptr: no share
};

struct SectionDef
{
    const char *heading;
    QList<LineDef> lines;
};

struct ColumnDef
{
    const char *caption;
    const char *condition;
    bool girls;
};

struct StatisticDef
{
    const char *title;
    QList<ColumnDef> columns;
    QList<SectionDef> sections;
    QList<Pie> pies;
    // True: a column's share divides by the base counted in that column (girls by girls);
    // false: by the base over all pupils.
    bool baseByColumn;
};

// Shared by the tables that set girls beside all pupils. Both columns have the condition "1"; only
// the girls flag tells them apart.
const QList<ColumnDef> &sexColumns()
{
    static const QList<ColumnDef> columns{{"المجموع العام", "1", false},
                                          {"من بينهم إناث", "1", true}};
    return columns;
}

// A macro and not a constant, because only literals are joined at compile time: ADMITTED " AND
// N.PASS<10" becomes one string, N.N_DesConsProf=1 AND N.PASS<10.
#define ADMITTED "N.N_DesConsProf=1"

const StatisticDef &definition(int number)
{
    // Bands include their lower limit and stop short of the next one, so no value is lost between
    // two captions: 11.995 is counted under the band captioned up to 11.99, whose test is <12. In
    // the third table the bands of PASS start at 10, so an admitted pupil with a lower or empty
    // PASS is in none of them and they need not add up to the admitted line.
    static const QList<StatisticDef> all{
        {"حصيلة مجالس القبول و التوجيه في السنة الأولى ثانوي",
         sexColumns(),
         {{"",
           {{"المسجلون في السنة الرابعة متوسط", "1", nullptr},
            {"التلاميذ المقبولون في السنة أولى ثانوي", ADMITTED, "1"}}},
          {"توزيع التلاميذ المقبولين حسب فئات المعدلات  (معدل القبول)",
           {{"أقل من 10", ADMITTED " AND N.PASS<10", ADMITTED},
            {"من 10 إلى 11.99", ADMITTED " AND N.PASS>=10 AND N.PASS<12", ADMITTED},
            {"من 12 إلى 13.99", ADMITTED " AND N.PASS>=12 AND N.PASS<14", ADMITTED},
            {"من 14 إلى 15.99", ADMITTED " AND N.PASS>=14 AND N.PASS<16", ADMITTED},
            {"16 و أكبر", ADMITTED " AND N.PASS>=16", ADMITTED}}}},
         {{u("المجموع العام"), 1, 0}, {u("من بينهم إناث"), 1, 1}},
         true},
        {"نتائج التلاميذ في امتحان ش.ت.م",
         sexColumns(),
         {{"",
           {{"الحاضرون في امتحان ش.ت.م", "1", nullptr},
            {"الناجحون في امتحان ش.ت.م", "N.M_BEF>=10", "1"}}},
          // The bands share out the passed pupils of their base, whatever the council decided:
          // they add up to it, and the girls' cells are among the pupils'.
          {"توزيع المعدلات العامة للتلاميذ في امتحان ش.ت.م",
           {{"من 10 إلى 11.99", "N.M_BEF>=10 AND N.M_BEF<12", "N.M_BEF>=10"},
            {"من 12 إلى 13.99", "N.M_BEF>=12 AND N.M_BEF<14", "N.M_BEF>=10"},
            {"من 14 إلى 15.99", "N.M_BEF>=14 AND N.M_BEF<16", "N.M_BEF>=10"},
            {"16 و أكبر", "N.M_BEF>=16", "N.M_BEF>=10"}}}},
         {{u("المجموع العام"), 1, 0}, {u("من بينهم إناث"), 1, 1}},
         true},
        {"نتائج التلاميذ الراسبين في امتحان ش.ت.م",
         sexColumns(),
         {{"",
           {{"التلاميذ الراسبون في امتحان ش.ت.م", "N.M_BEF<10", nullptr},
            {"التلاميذ المقبولون في السنة أولى ثانوي", "N.M_BEF<10 AND " ADMITTED,
             "N.M_BEF<10"}}},
          {"توزيع معدلات القبول",
           {{"من 10 إلى 10.99", "N.M_BEF<10 AND " ADMITTED " AND N.PASS>=10 AND N.PASS<11",
             "N.M_BEF<10"},
            {"من 11 إلى 11.99", "N.M_BEF<10 AND " ADMITTED " AND N.PASS>=11 AND N.PASS<12",
             "N.M_BEF<10"},
            {"12 و أكبر", "N.M_BEF<10 AND " ADMITTED " AND N.PASS>=12", "N.M_BEF<10"}}}},
         {},
         true},
        {"نتائج التلاميذ المقبولين في السنة أولى ثانوي حسب معدلاتهم في امتحان ش.ت.أ و "
         "التقويم المستمر",
         sexColumns(),
         {{"توزيع التلاميذ المقبولين حسب معدلات ش.ت.م",
           {{"أقل من 9", ADMITTED " AND N.M_BEF<9", "1"},
            {"من 9 إلى 9.49", ADMITTED " AND N.M_BEF>=9 AND N.M_BEF<9.50", "1"},
            {"من 9.50 إلى 9.99", ADMITTED " AND N.M_BEF>=9.50 AND N.M_BEF<10", "1"}}},
          {"توزيع التلاميذ المقبولين حسب معدلات التقويم المستمر",
           {{"من 10 إلى 10.99", ADMITTED " AND N.MA>=10 AND N.MA<11", "1"},
            {"من 11 إلى 11.99", ADMITTED " AND N.MA>=11 AND N.MA<12", "1"},
            {"من 12 إلى 12.99", ADMITTED " AND N.MA>=12 AND N.MA<13", "1"},
            {"13 و أكبر", ADMITTED " AND N.MA>=13", "1"}}}},
         {{u("توزيع التلاميذ المقبولين حسب معدلات ش.ت.أ\nالمجموع العام"), 0, 0},
          {u("توزيع التلاميذ المقبولين حسب معدلات ش.ت.أ\nمن بينهم إناث"), 0, 1},
          {u("توزيع التلاميذ المقبولين حسب معدلات التقويم المستمر\nالمجموع العام"), 1, 0},
          {u("توزيع التلاميذ المقبولين حسب معدلات التقويم المستمر\nمن بينهم إناث"), 1, 1}},
         false},
        {"مقارنة معدلات التلاميذ المقبولين في السنة الأولى ثانوي في امتحان ش.ت.م بمعدلاتهم في "
         "التقويم المستمر",
         {{"أقل من 8", "N.M_BEF<8", false},
          {"من 8 إلى 8.99", "N.M_BEF>=8 AND N.M_BEF<9", false},
          {"من 9 إلى 9.49", "N.M_BEF>=9 AND N.M_BEF<9.50", false},
          {"من 9.50 إلى 9.99", "N.M_BEF>=9.50 AND N.M_BEF<10", false}},
         {{"توزيع معدلات التلاميذ المقبولين في السنة الأولى ثانوي",
           {{"من 10 إلى 10.99", ADMITTED " AND N.MA>=10 AND N.MA<11", ADMITTED},
            {"من 11 إلى 11.99", ADMITTED " AND N.MA>=11 AND N.MA<12", ADMITTED},
            {"من 12 إلى 13.99", ADMITTED " AND N.MA>=12 AND N.MA<14", ADMITTED},
            {"14 و أكبر", ADMITTED " AND N.MA>=14", ADMITTED}}}},
         {},
         false},
    };
    // Numbers start at 1: 1 gives all[0], 5 gives all[4], and 0 or 6 throws before the list is
    // indexed.
    if (number < 1 || number > all.size())
        throw std::out_of_range("exam statistic number");
    return all[number - 1];
}

#undef ADMITTED

// Every count of a statistic in one pass over the records: one column per condition.
class Counter
{
public:
    // Returns the index the count will have in run()'s list, which is also the number in its alias
    // C0, C1 and so on. The parentheses go around the whole text, so a caller passing A) AND (B
    // gets (A) AND (B).
    int add(const QString &condition, bool girls)
    {
        QString test = u("(") + condition + u(")");
        if (girls)
            test += u(" AND E.Sex = :girl");
        // A CASE without ELSE gives NULL, which count() skips, so the column counts just the
        // records that meet the test.
        m_columns << u("count(CASE WHEN ") + test + u(" THEN 1 END) AS C")
                         + QString::number(m_columns.size());
        return int(m_columns.size()) - 1;
    }

    QList<int> run(db::Database &school) const
    {
        db::Query q(&school);
        // The LEFT JOIN keeps a record whose pupil is not in Eleves. His sex is then NULL, so he
        // counts among all pupils but not among the girls.
        q.setSql(u("SELECT ") + m_columns.join(u(", "))
                 + u(" FROM Notes N LEFT JOIN Eleves E ON E.Mat = N.Mat"
                     " WHERE N.Niv = 4 OR N.Niv = 9"));
        q.setParam(u("girl"), girl());
        q.open();
        QList<int> out;
        // Aggregates without GROUP BY give one row even when no record matches, so the fields are
        // read without an end test and the counts are then 0.
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            out << int(q.field(u("C") + QString::number(i)).asInteger());
        q.close();
        return out;
    }

private:
    QStringList m_columns;
};

} // namespace

QString share(int part, int whole)
{
    // A whole of 0 would divide by zero, and negative arguments are treated like 0. Otherwise 1 of
    // 3 gives "33.33".
    if (part <= 0 || whole <= 0)
        return {};
    return QString::number(double(part) * 100.0 / double(whole), 'f', 2);
}

Statistic shape(int number)
{
    const StatisticDef &def = definition(number);
    Statistic out;
    out.number = number;
    out.title = u(def.title);
    for (const ColumnDef &c : def.columns)
        out.columns << u(c.caption);
    for (const SectionDef &s : def.sections) {
        Section section;
        section.heading = u(s.heading);
        for (const LineDef &l : s.lines) {
            Line line;
            line.caption = u(l.caption);
            // Each line gets a count and a share for every column here, since compute() assigns
            // them by index and does not append.
            for (qsizetype c = 0; c < def.columns.size(); ++c) {
                line.counts << 0;
                line.shares << QString();
            }
            section.lines << line;
        }
        out.sections << section;
    }
    out.pies = def.pies;
    return out;
}

Statistic compute(db::Database &school, int number)
{
    const StatisticDef &def = definition(number);
    Statistic out = shape(number);

    // Both numbers are indexes into the list run() returns, not counts.
    struct Cell
    {
        int count;
        int base; // -1: no share
    };
    Counter counter;
    QList<QList<QList<Cell>>> cells;
    // Registers one condition per cell and a second one where the line has a base. The first table
    // has 7 lines in 2 columns, 6 of them with a base, so 14 + 12 = 26 counts go into the query.
    for (const SectionDef &s : def.sections) {
        QList<QList<Cell>> section;
        for (const LineDef &l : s.lines) {
            QList<Cell> line;
            for (const ColumnDef &c : def.columns) {
                const QString condition = u(l.condition) + u(") AND (") + u(c.condition);
                Cell cell{counter.add(condition, c.girls), -1};
                if (l.base) {
                    // With baseByColumn, 12 girls are divided by the girls of the base: 12 of 60
                    // is 20.00. Without it they are divided by all pupils of the base: 12 of 150
                    // is 8.00. In the fifth table this makes the shares of all four exam bands
                    // parts of one whole, the admitted pupils.
                    cell.base = def.baseByColumn
                                    ? counter.add(u(l.base) + u(") AND (") + u(c.condition),
                                                  c.girls)
                                    : counter.add(u(l.base), false);
                }
                line << cell;
            }
            section << line;
        }
        cells << section;
    }

    const QList<int> values = counter.run(school);
    for (qsizetype s = 0; s < cells.size(); ++s) {
        for (qsizetype l = 0; l < cells[s].size(); ++l) {
            Line &line = out.sections[s].lines[l];
            for (qsizetype c = 0; c < cells[s][l].size(); ++c) {
                const Cell &cell = cells[s][l][c];
                line.counts[c] = values[cell.count];
                // Without a base the share stays the blank string shape() put there.
                if (cell.base >= 0)
                    line.shares[c] = share(line.counts[c], values[cell.base]);
            }
        }
    }
    return out;
}

} // namespace orientation::examstats
