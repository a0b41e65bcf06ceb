// Certificate-exam marks: the exam average of a pupil's rows, worked out by hand, the check of
// a typed mark, the subjects a class preparation gives each pupil and the emptying of the marks.
//   C = the coefficients of the rows that have a mark; S = mark x coefficient over those rows,
//   plus (mark - 10) of the pupil's own optional subject when above 10; M_BEF = R(S / C).
#include "data/ExamMarks.h"
#include "platform/db/Db.h"
#include "tests/support/school/School.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using data::Value;
using data::exam::Row;

namespace {

QString u(const char *text)
{
    // Arabic literals in this file are UTF-8 bytes, so they are decoded as UTF-8; read as Latin-1
    // they would match no stored text.
    return QString::fromUtf8(text);
}

// Empty, which differs from 0: a row whose mark is None adds nothing to C, while a row marked 0
// still adds its coefficient, as 5 + 5 = 10 for the marks 0 and 10 below.
const Value None;

// One hand-worked line. A row reads subject, mark, coefficient, so {40, 12, 5} adds 5 to C and 60
// to S.
struct AverageCase
{
    const char *name;
    std::vector<Row> rows;
    // 0 stands for a pupil without an optional subject; a row of 80 or 90 then brings no bonus.
    int optional; // N_DesisFinal
    double coefficients;
    double weighted;
    Value average;
};

TEST(ExamAverage, ByHand)
{
    // The bonus goes into S even when C stays 0: with subject 90 marked 18 and no coefficient, S =
    // 18 - 10 = 8. The average must then be None, since there is nothing to divide by.
    const std::vector<AverageCase> cases = {
        {"optional subject above 10: its points above 10 are a bonus",
         {{40, 12, 5}, {10, 10, 4}, {90, 14, None}}, 90, 9, 104, 11.56}, // 104 / 9 = 11.555
        {"optional subject below 10: no bonus",
         {{40, 12, 5}, {10, 10, 4}, {90, 8, None}}, 90, 9, 100, 11.11},
        {"a prepared row not yet marked does not count",
         {{40, 12, 5}, {10, 10, 4}, {60, None, 3}}, 0, 9, 100, 11.11},
        {"physical education of an exempt pupil: no coefficient, its mark does not count",
         {{40, 12, 5}, {100, 18, None}}, 0, 5, 60, 12.0},
        {"only the pupil's own optional subject: an old row of the other gives nothing",
         {{40, 10, 5}, {80, 16, None}, {90, 12, None}}, 90, 5, 52, 10.4},
        {"no optional subject: no bonus from a row left there",
         {{40, 10, 5}, {80, 15, None}}, 0, 5, 50, 10.0},
        {"computing chosen: counted with its coefficient and as the bonus",
         {{40, 12, 5}, {110, 13, 1}}, 110, 6, 76, 12.67}, // 60 + 13 + 3 = 76; 76 / 6 = 12.666
        {"a mark of 0 is a mark", {{40, 0, 5}, {10, 10, 5}}, 0, 10, 50, 5.0},
        {"halves round away from zero",
         {{40, 11.25, 5}, {10, 13.5, 4}, {60, 9.75, 3}}, 0, 12, 139.5, 11.63}, // 11.625
        {"no marked row with a coefficient: no average, whatever the bonus",
         {{40, None, 5}, {90, 18, None}}, 90, 0, 8, None},
        {"no rows", {}, 80, 0, 0, None},
    };
    for (const AverageCase &c : cases) {
        SCOPED_TRACE(c.name);
        const data::exam::Average a = data::exam::examAverage(c.rows, c.optional);
        // The two sums are plain doubles and get the few units in the last place that
        // EXPECT_DOUBLE_EQ allows. The average is compared as a Value, so that None can be an
        // expected result.
        EXPECT_DOUBLE_EQ(a.coefficients, c.coefficients);
        EXPECT_DOUBLE_EQ(a.weighted, c.weighted);
        EXPECT_EQ(a.average, c.average);
    }
}

TEST(ExamAverage, SubjectOrder)
{
    // Subjects 80, 90 and 110 share place 11, the place of the optional subject. 120 and the
    // unknown subject 0 have no place, which is an empty optional and not 0.
    const std::vector<std::pair<int, std::optional<int>>> orders = {
        {40, 1},  {10, 2},  {60, 3},   {20, 4},   {30, 5},   {50, 6},  {41, 7},
        {51, 8},  {70, 9},  {100, 10}, {80, 11},  {90, 11},  {110, 11}, {120, std::nullopt},
        {0, std::nullopt}};
    for (const auto &[subject, order] : orders)
        EXPECT_EQ(data::exam::subjectOrder(subject), order) << subject;
}

TEST(ExamMark, TypedText)
{
    // Point and comma both separate decimals, spaces around the number are dropped, and the bounds
    // 0 and 20 belong to the range. Blank text is an empty mark, not an error.
    const std::vector<std::pair<const char *, Value>> taken = {
        {"12.5", 12.5}, {"12,5", 12.5}, {" 20 ", 20.0}, {"0", 0.0}, {"", None}, {"  ", None}};
    for (const auto &[text, mark] : taken)
        EXPECT_EQ(data::exam::parseMark(u(text)), mark) << text;
    // "nan" deserves its place here: it compares false with both bounds, so a test for below 0 or
    // above 20 would let it through. "1e400" is beyond the range of a double.
    for (const char *text : {"20.01", "-1", "abc", "12a", "nan", "inf", "-inf", "1e400", "1.5.2"}) {
        try {
            // This call has to throw. EXPECT_THROW would not do here, because the text of the
            // error is checked as well.
            data::exam::parseMark(u(text));
            ADD_FAILURE() << "taken: " << text;
        } catch (const db::Error &e) {
            EXPECT_EQ(e.message(), data::exam::markMessage()) << text;
        }
    }
    // checkMark receives a number that has not passed through parseMark, so it must refuse the
    // non-finite values by itself.
    EXPECT_THROW(data::exam::checkMark(std::numeric_limits<double>::quiet_NaN()), db::Error);
    EXPECT_THROW(data::exam::checkMark(std::numeric_limits<double>::infinity()), db::Error);
    EXPECT_NO_THROW(data::exam::checkMark(None));
}

// Two fourth-year classes. In class 1: "24/0001" takes music (90), "24/0002" art (80) and is
// exempt from physical education, "24/0003" has no optional subject. "24/0004" is in class 2.
// Exam subjects: the seeded ones marked "نعم" with the coefficients below; computing (110) is
// not an exam subject.
class ExamPreparation : public testing::Test
{
protected:
    // GoogleTest builds a new fixture and runs this before each test, so rows, marks and triggers
    // made by one test do not reach the next.
    void SetUp() override
    {
        school.addLevel(4, 2);
        school.addClass(4, 1);
        school.addClass(4, 2);
        // Thirteen subjects: eleven common ones and the optional 80 and 90. The expected 12, 12
        // and 11 rows, and their total of 35, rest on this list.
        const std::vector<std::pair<int, int>> coefficients = {
            {40, 5}, {10, 4}, {60, 3}, {20, 2}, {30, 2}, {50, 2}, {41, 1},
            {51, 1}, {70, 2}, {100, 1}, {120, 1}, {80, 1}, {90, 1}};
        for (const auto &[subject, coefficient] : coefficients)
            school.addSubject(subject, 1, {{"CoofBef", coefficient}});
        pupil(u("24/0001"), 1, 90, u("لا"));
        pupil(u("24/0002"), 1, 80, u("نعم"));
        pupil(u("24/0003"), 1, QVariant(), u("لا"));
        pupil(u("24/0004"), 2, 90, u("لا"));
    }

    // Two records are needed per pupil: one holds the class and the exemption, the results sheet
    // holds the optional subject. A preparation depends on both.
    void pupil(const QString &mat, int classNumber, const QVariant &optional,
               const QString &exempt)
    {
        school.addPupil({{"Mat", mat}, {"Niv", 4}, {"NumClass", classNumber},
                         {"Disponse", exempt}});
        school.addResultsSheet(mat, {{"N_DesisFinal", optional}});
    }

    QVariant bef(const QString &mat, int subject, const char *field)
    {
        return school.value(u("BEF"), u(field), {{"Mat", mat}, {"Matiere", subject}});
    }
    int rows(const QString &mat) { return school.count(u("BEF"), {{"Mat", mat}}); }
    // Writes the mark straight into BEF and leaves M_BEF as it was, so a test must then call
    // storePupilAverage or prepareClass. The update finds no row unless the class was prepared
    // before.
    void mark(const QString &mat, int subject, double note)
    {
        school.database().execSql(u("update BEF set Note=:n where Mat=:m and Matiere=:s"),
                                  {{"n", note}, {"m", mat}, {"s", subject}});
    }
    QVariant average(const QString &mat)
    {
        return school.value(u("Notes"), u("M_BEF"), {{"Mat", mat}});
    }

    testsupport::School school;
};

TEST_F(ExamPreparation, EachPupilGetsHisSubjects)
{
    const data::exam::Preparation p = data::exam::prepareClass(school.database(), 4, 1);
    EXPECT_EQ(p.pupils, 3);
    // 11 common subjects each (10, 20, 30, 40, 41, 50, 51, 60, 70, 100, 120), and one optional
    // subject for the first two.
    EXPECT_EQ(p.added, 35);
    EXPECT_EQ(rows(u("24/0001")), 12);
    EXPECT_EQ(rows(u("24/0002")), 12);
    EXPECT_EQ(rows(u("24/0003")), 11);
    EXPECT_EQ(rows(u("24/0004")), 0) << "another class is untouched";

    const QString first = u("24/0001");
    EXPECT_EQ(bef(first, 40, "CoofBef").toInt(), 5);
    EXPECT_EQ(bef(first, 40, "Order").toInt(), 1);
    EXPECT_EQ(bef(first, 40, "Niv").toInt(), 4);
    EXPECT_EQ(bef(first, 40, "NumClass").toInt(), 1);
    EXPECT_EQ(bef(first, 100, "CoofBef").toInt(), 1);
    EXPECT_EQ(bef(first, 100, "Order").toInt(), 10);
    EXPECT_TRUE(bef(first, 120, "Order").isNull()) << "no order for Tamazight";
    EXPECT_EQ(bef(first, 120, "CoofBef").toInt(), 1);
    EXPECT_TRUE(bef(first, 90, "CoofBef").isNull()) << "the optional subject: bonus only";
    EXPECT_EQ(bef(first, 90, "Order").toInt(), 11);
    EXPECT_EQ(school.count(u("BEF"), {{"Mat", first}, {"Matiere", 80}}), 0);
    EXPECT_EQ(school.count(u("BEF"), {{"Matiere", 110}}), 0) << "not an exam subject";

    const QString exempt = u("24/0002");
    // The count proves that the row exists, so the null coefficient read next is an empty field
    // and not a missing row.
    EXPECT_EQ(school.count(u("BEF"), {{"Mat", exempt}, {"Matiere", 100}}), 1);
    EXPECT_TRUE(bef(exempt, 100, "CoofBef").isNull()) << "exempt from physical education";
    EXPECT_TRUE(bef(exempt, 80, "CoofBef").isNull());
    EXPECT_TRUE(average(first).isNull()) << "nothing marked yet: no average";
}

TEST_F(ExamPreparation, RunTwiceChangesNoMarkAndAddsNoRow)
{
    data::exam::prepareClass(school.database(), 4, 1);
    const QString first = u("24/0001");
    mark(first, 40, 12);
    mark(first, 10, 10);
    mark(first, 90, 14);
    // A row kept from a former choice of art, marked: it goes, and gives no bonus.
    school.insert(u("BEF"), {{"Mat", first}, {"Niv", 4}, {"NumClass", 1}, {"Matiere", 80},
                             {"Order", 11}, {"Note", 19.0}});
    const data::exam::Preparation again = data::exam::prepareClass(school.database(), 4, 1);
    EXPECT_EQ(again.added, 0);
    // 36 rows stood before this run: the stale art row is removed and the other 35 are updated
    // with their marks kept.
    EXPECT_EQ(again.updated, 35);
    EXPECT_EQ(again.removed, 1);
    EXPECT_EQ(rows(first), 12);
    EXPECT_EQ(bef(first, 40, "Note").toDouble(), 12);
    EXPECT_EQ(bef(first, 90, "Note").toDouble(), 14);
    // (12 x 5 + 10 x 4 + 14 - 10) / 9 = 104 / 9: only the marked rows count.
    EXPECT_DOUBLE_EQ(average(first).toDouble(), 11.56);
}

TEST_F(ExamPreparation, AnAverageTypedWithoutMarksStaysUntilARowIsMarked)
{
    const QString third = u("24/0003");
    school.database().execSql(u("update Notes set M_BEF=13.5 where Mat=:m"), {{"m", third}});
    // The third pupil has rows now but no mark in them, so there is no average to store and the
    // typed 13.5 must survive.
    data::exam::prepareClass(school.database(), 4, 1);
    EXPECT_DOUBLE_EQ(average(third).toDouble(), 13.5);
    mark(third, 60, 9);
    // One marked row with coefficient 3 gives 9 x 3 / 3 = 9.00, which takes the place of the typed
    // figure.
    EXPECT_EQ(data::exam::storePupilAverage(school.database(), third), Value(9.0));
    EXPECT_DOUBLE_EQ(average(third).toDouble(), 9.0);
}

TEST_F(ExamPreparation, EmptyingTakesTheAveragesMadeOfMarks)
{
    data::exam::prepareClass(school.database(), 4, 1);
    mark(u("24/0001"), 40, 15);
    data::exam::storePupilAverage(school.database(), u("24/0001"));
    // Typed without marks.
    school.database().execSql(u("update Notes set M_BEF=11 where Mat='24/0004'"));
    ASSERT_DOUBLE_EQ(average(u("24/0001")).toDouble(), 15);

    // One average is made of marks, that of "24/0001" (15 x 5 / 5 = 15). "24/0004" has no rows in
    // class 1's preparation, so its typed 11 stays.
    EXPECT_EQ(data::exam::emptyMarks(school.database()), 1);
    EXPECT_EQ(school.count(u("BEF")), 0);
    EXPECT_TRUE(average(u("24/0001")).isNull());
    EXPECT_DOUBLE_EQ(average(u("24/0004")).toDouble(), 11);
    // The table is made again with its layout: a preparation works on it.
    EXPECT_EQ(data::exam::prepareClass(school.database(), 4, 2).added, 12);
}

TEST_F(ExamPreparation, AFailedEmptyingChangesNothingAndSaysSo)
{
    data::exam::prepareClass(school.database(), 4, 1);
    mark(u("24/0001"), 40, 15);
    data::exam::storePupilAverage(school.database(), u("24/0001"));
    // The trigger makes any update of Notes fail, and with it the clearing of the averages. It
    // must come after storePupilAverage, which writes Notes too.
    school.database().execSql(u("create trigger NoChange before update on Notes"
                                " begin select raise(abort, 'locked'); end"));
    try {
        data::exam::emptyMarks(school.database());
        ADD_FAILURE() << "emptied";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().startsWith(u("تعذر إفراغ نقاط ش.ت.م، لم يتغير شيء.")))
            << e.message().toStdString();
    }
    // Both tables are checked: the 35 rows must still be there although it was the change to Notes
    // that failed.
    EXPECT_EQ(school.count(u("BEF")), 35);
    EXPECT_DOUBLE_EQ(average(u("24/0001")).toDouble(), 15);
}

TEST_F(ExamPreparation, AlphabeticalKeyIsSurnameAndFirstNameCutAtTwenty)
{
    school.database().execSql(u("update Eleves set Nom=:n, Prenom=:p where Mat='24/0001'"),
                              {{"n", u("بن عبد الرحمان")}, {"p", u("عبد القادر")}});
    // The surname has 14 characters and the space makes 15, which leaves 5 for the first name:
    // three letters, its inner space and one letter more.
    data::rebuildAlphabeticalKey(school.database());
    EXPECT_EQ(school.value(u("Notes"), u("Nom"), {{"Mat", u("24/0001")}}).toString(),
              u("بن عبد الرحمان عبد ا"));
}

} // namespace
