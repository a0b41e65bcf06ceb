// Term averages of the orientation datasets, every figure worked out by hand:
//   T = (A + B [+ D where it counts]) / n, n = 3 or 2, less one per zero test marked "غ.م";
//   D counts: up to 2017 subjects 10, 40, 60, 70 (never 120) in every term; 2018 and 2022 the
//   same subjects in term 1; 2019 subjects 10 and 40 in term 1; other years never.
//   up to 2017: cm blank, Mm = R((2T + 3C) / w), w = 5, or 2 with the exam excused; C_3 = 3C;
//   2018 to 2021: cm = R(2T), Mm as above; from 2022: cm = R(T), Mm = R((T + 2C) / w),
//   w = 3 or 1, C_3 = 2C. A computed cm of 0 shows 0 here.
//   MmA = R((Mm1 + Mm2 + Mm3) / u), u = 3 less one per term at 0 that is exempt (101) or wholly
//   absent (its three markers "غ.م"), once per term; MR > 0 replaces MmA; MmA0 is MmA before
//   it (0 when there is none); MC2 = R((M3am + Mm1 + Mm2) / 3), MC = R((2 MmA + M3am) / 3);
//   ML = R(Coof_L x MC) ... blank when 0.
#include "data/Data1.h"
#include "data/GradeLineFields.h"
#include "data/OrientationLines.h"
#include "data/schema/Schema.h"
#include "platform/db/Db.h"
#include "tests/support/WorkDir.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

using data::GradeLineInput;
using data::GradeLineResult;
using data::GradeTerm;
using data::Value;

namespace {

// J takes a test marked 0 out of the divisor, while U leaves it in. With A 12 and B 0 in 2020, U
// gives T = 12 / 2 = 6 and J gives T = 12 / 1 = 12.
const QString J = data::justifiedAbsence();
const QString U = data::unjustifiedAbsence();
// An empty Value stands for a blank field and is not the same expectation as 0.0, so the tables
// must choose between the two with care.
const Value None;

// One term judged alone: the loop fills a single term of the line and leaves the other two at
// their defaults, so yearly figures mean nothing here.
struct TermCase
{
    // The calculation by hand, printed through SCOPED_TRACE when a row fails. It takes no part in
    // the comparison.
    const char *working;
    int year;
    int subject;
    int term; // 1..3
    // Written with designated initialisers, which C++ requires in the order the members are
    // declared: a, b, d, c, then the markers, the remark and the coefficient.
    GradeTerm marks;
    Value cm;
    Value mm;
    Value examPart; // C13, C23, C33
};

// Neighbouring rows change one condition around a rule's border. The marks 10, 12, 14, 11 in
// subject 10 for 2018 give T = 36 / 3 = 12 and an average of 11.4 in term 1, but T = 22 / 2 = 11
// and an average of 11 in term 2, where D no longer counts.
TEST(OrientationLines, TermAverageByYear)
{
    const std::vector<TermCase> cases = {
        {"2017, maths, D 0 excused: n = 2, T = 13; (26 + 30) / 5", 2017, 10, 2,
         {.a = 12, .b = 14, .d = 0, .c = 10, .absD = J}, None, 11.2, 30.0},
        {"2017, sciences: D ignored whatever it holds; T = 11; (22 + 27) / 5", 2017, 20, 1,
         {.a = 10, .b = 12, .d = 18, .c = 9}, None, 9.8, 27.0},
        {"2017, Tamazight never counts D: T = 11.75; (23.5 + 37.5) / 5", 2017, 120, 1,
         {.a = 9.5, .b = 14, .d = 16.25, .c = 12.5}, None, 12.2, 37.5},
        {"2018, maths, term 1: D counts, T = 12; cm = 24; (24 + 33) / 5", 2018, 10, 1,
         {.a = 10, .b = 12, .d = 14, .c = 11}, 24.0, 11.4, 33.0},
        {"2018, maths, term 2: D ignored, T = 11; (22 + 33) / 5", 2018, 10, 2,
         {.a = 10, .b = 12, .d = 14, .c = 11}, 22.0, 11.0, 33.0},
        {"2019, Arabic, term 1: D counts, T = 12; (24 + 36) / 5", 2019, 40, 1,
         {.a = 9, .b = 13, .d = 14, .c = 12}, 24.0, 12.0, 36.0},
        {"2019, French, term 1: D ignored, T = 11; (22 + 36) / 5", 2019, 60, 1,
         {.a = 9, .b = 13, .d = 14, .c = 12}, 22.0, 11.6, 36.0},
        {"2020, B 0 unjustified keeps n: T = 6; (12 + 30) / 5", 2020, 30, 3,
         {.a = 12, .b = 0, .c = 10, .absB = U}, 12.0, 8.4, 30.0},
        {"2020, B 0 excused: n = 1, T = 12; (24 + 30) / 5", 2020, 30, 3,
         {.a = 12, .b = 0, .c = 10, .absB = J}, 24.0, 10.8, 30.0},
        {"2021, Arabic: D ignored, T = 9; (18 + 21) / 5", 2021, 40, 1,
         {.a = 8, .b = 10, .d = 20, .c = 7}, 18.0, 7.8, 21.0},
        {"2018, all 0, no markers: cm 0 is shown", 2018, 20, 1, {.a = 0, .b = 0, .c = 0}, 0.0,
         0.0, 0.0},
        {"2022, maths, term 1: D counts, T = 12; (12 + 22) / 3 = 11.333", 2022, 10, 1,
         {.a = 10, .b = 12, .d = 14, .c = 11}, 12.0, 11.33, 22.0},
        {"2022, exam 0 excused: the average is T = 12.5", 2022, 50, 2,
         {.a = 11, .b = 14, .c = 0, .absC = J}, 12.5, 12.5, 0.0},
        {"2022, B and D 0 excused: n = 1, T = 14; (14 + 20) / 3", 2022, 10, 1,
         {.a = 14, .b = 0, .d = 0, .c = 10, .absB = J, .absD = J}, 14.0, 11.33, 20.0},
        {"2022, T = 11.75; (11.75 + 27.5) / 3 = 13.083", 2022, 20, 3,
         {.a = 11, .b = 12.5, .c = 13.75}, 11.75, 13.08, 27.5},
        {"2023, maths: D ignored, T = 11; (11 + 22) / 3", 2023, 10, 1,
         {.a = 10, .b = 12, .d = 20, .c = 11}, 11.0, 11.0, 22.0},
    };
    for (const TermCase &c : cases) {
        SCOPED_TRACE(c.working);
        // A fresh input for each row keeps the marks of the previous row out of the other terms.
        GradeLineInput in;
        in.schoolYear = c.year;
        in.subject = c.subject;
        // Terms are numbered from 1 in the table and from 0 in the arrays. A row with a term
        // outside 1..3 would index past the array.
        in.terms[c.term - 1] = c.marks;
        const GradeLineResult r = data::orientationLine(in);
        EXPECT_EQ(r.continuousPart[c.term - 1], c.cm);
        // No tolerance is given, so the expected figure must be written already rounded to two
        // decimals: 34 / 3 is expected as 11.33.
        EXPECT_EQ(r.termAverage[c.term - 1], c.mm);
        EXPECT_EQ(r.weightedExam[c.term - 1], c.examPart);
    }
}

// Equal marks make the term average equal to the mark under every set of weights, whether or not D
// counts: for 12, (24 + 36) / 5 = 12 and (12 + 24) / 3 = 12. A yearly case can then be followed
// without working out its terms first.
GradeTerm same(double mark, int coefficient = 1)
{
    return {.a = mark, .b = mark, .d = mark, .c = mark, .coefficient = coefficient};
}

// The term leaves the yearly divisor through its remark together with its average of 0; no absence
// marker is set. Its average and weighted average are then expected blank.
GradeTerm exempt()
{
    return {.a = 0, .b = 0, .c = 0, .remark = data::ExemptRemark, .coefficient = 1};
}

// All three markers are needed for the term to leave the divisor. With the D marker empty it stays
// in at 0, so two other terms at 12 give 24 / 3 = 8 instead of 24 / 2 = 12.
GradeTerm absent()
{
    return {.a = 0, .b = 0, .d = 0, .c = 0, .absB = J, .absD = J, .absC = J, .coefficient = 1};
}

struct YearCase
{
    const char *working;
    GradeLineInput line;
    // Blank for a term that left the divisor, 0.0 for a term at 0 that still counts in it.
    std::array<Value, 3> mm;
    // The term average times the term's coefficient, blank when that coefficient is 0: 14 with
    // coefficient 3 gives 42.
    std::array<Value, 3> mcf;
    // The rows fill these by position and they share one type, so reordering them would still
    // compile and compare the wrong figures.
    Value mmA0, mmA, macf, mc2, mc, ml2, ms2, ml, ms;
};

// Letters come before sciences in the last two arguments, both plain integers that the compiler
// cannot tell apart. A coefficient of 0 is how a case asks for blank orientation figures on that
// side.
GradeLineInput line(int year, int subject, std::array<GradeTerm, 3> terms, int yearCoefficient,
                    Value makeUp, Value thirdYear, int letters, int sciences)
{
    GradeLineInput in;
    in.schoolYear = year;
    // Level and class number are fixed because they serve the class label here, which the test
    // expects as 4.م.2 for every case.
    in.level = 4;
    in.classNumber = 2;
    in.subject = subject;
    in.terms = terms;
    in.yearCoefficient = yearCoefficient;
    in.makeUp = makeUp;
    in.previousYear = thirdYear;
    in.lettersCoefficient = letters;
    in.sciencesCoefficient = sciences;
    return in;
}

// Later figures start from earlier ones as rounded, so a case has to be worked in that order: MC =
// 16 / 3 becomes 5.33 and MS = 3 x 5.33 = 15.99, not 16.
TEST(OrientationLines, YearAndOrientation)
{
    const std::vector<YearCase> cases = {
        {"term 2 wholly absent leaves the divisor: (11.4 + 0 + 10) / 2 = 10.7; "
         "MC2 = (12 + 11.4 + 0) / 3 = 7.8; MC = (21.4 + 12) / 3 = 11.133",
         line(2017, 10,
              {GradeTerm{.a = 12, .b = 14, .d = 10, .c = 11, .coefficient = 1}, absent(),
               same(10)},
              4, None, 12.0, 2, 1),
         {11.4, None, 10.0}, {11.4, None, 10.0}, 10.7, 10.7, 42.8, 7.8, 11.13, 15.6, 7.8,
         22.26, 11.13},
        {"two exempt terms: the third term's average; MC = 26 / 3",
         line(2020, 100, {exempt(), exempt(), same(13)}, 1, None, None, 0, 0),
         // T3 = 13; (26 + 39) / 5 = 13
         {None, None, 13.0}, {None, None, 13.0}, 13.0, 13.0, 13.0, 0.0, 8.67, None, None, None,
         None},
        {"exempt and wholly absent: out of the divisor once; (14 + 12) / 2",
         line(2017, 10,
              {GradeTerm{.a = 0, .b = 0, .d = 0, .c = 0, .absB = J, .absD = J, .absC = J,
                         .remark = data::ExemptRemark, .coefficient = 1},
               same(14), same(12)},
              1, None, None, 1, 1),
         // MC2 = (0 + 0 + 14) / 3 = 4.666; MC = 26 / 3 = 8.666
         {None, 14.0, 12.0}, {None, 14.0, 12.0}, 13.0, 13.0, 13.0, 4.67, 8.67, 4.67, 4.67, 8.67,
         8.67},
        {"B and C excused, D marker empty (no second test): the term stays, at 0; 24 / 3",
         line(2017, 20,
              {GradeTerm{.a = 0, .b = 0, .c = 0, .absB = J, .absC = J, .coefficient = 1},
               same(12), same(12)},
              1, None, None, 0, 0),
         {0.0, 12.0, 12.0}, {0.0, 12.0, 12.0}, 8.0, 8.0, 8.0, 4.0, 5.33, None, None, None, None},
        {"make-up 8 below a mean of 12 replaces it; no third year: MC2 = 24 / 3; no letters",
         line(2023, 50, {same(12, 2), same(12, 2), same(12, 2)}, 2, 8.0, None, 0, 3),
         // Mm = (12 + 24) / 3 = 12; MCF = 24; MACF = 2 x 8; MC = 16 / 3 = 5.333;
         // MS2 = 3 x 8; MS = 3 x 5.33 = 15.99
         {12.0, 12.0, 12.0}, {24.0, 24.0, 24.0}, 12.0, 8.0, 16.0, 8.0, 5.33, None, 24.0, None,
         15.99},
        {"all marks 0, no markers: terms and weighted terms 0, the rest blank but MC2 and MC",
         line(2020, 40, {same(0), same(0), same(0)}, 1, None, None, 1, 1),
         {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, 0.0, None, None, 0.0, 0.0, None, None, None, None},
        {"every term exempt: no yearly average, MmA0 0; the make-up mark still stands",
         line(2021, 80, {exempt(), exempt(), exempt()}, 1, 9.0, None, 1, 0),
         // MC = 18 / 3 = 6; ML = 6
         {None, None, None}, {None, None, None}, 0.0, 9.0, 9.0, 0.0, 6.0, None, None, 6.0, None},
        {"a term coefficient of 0 leaves its weighted average blank; 2022 weights",
         line(2022, 60,
              {GradeTerm{.a = 10, .b = 12, .d = 14, .c = 11, .coefficient = 0},
               GradeTerm{.a = 9, .b = 11, .c = 16, .coefficient = 3}, same(10, 3)},
              3, None, 13.5, 2, 1),
         // T1 = 12 (D counts), (12 + 22) / 3 = 11.33; T2 = 10, (10 + 32) / 3 = 14;
         // Mm3 = 10; MmA = 35.33 / 3 = 11.776; MCF2 = 42, MCF3 = 30; MACF = 3 x 11.78;
         // MC2 = (13.5 + 11.33 + 14) / 3 = 12.943; MC = (23.56 + 13.5) / 3 = 12.353
         {11.33, 14.0, 10.0}, {None, 42.0, 30.0}, 11.78, 11.78, 35.34, 12.94, 12.35, 25.88,
         12.94, 24.7, 12.35},
    };
    for (const YearCase &c : cases) {
        SCOPED_TRACE(c.working);
        const GradeLineResult r = data::orientationLine(c.line);
        EXPECT_EQ(r.classLabel, QStringLiteral("4.م.2"));
        for (int t = 0; t < 3; ++t) {
            // The addition binds tighter than the stream operator, so a failure is labelled Mm1 to
            // Mm3.
            EXPECT_EQ(r.termAverage[t], c.mm[t]) << "Mm" << t + 1;
            EXPECT_EQ(r.weightedTerm[t], c.mcf[t]) << "MCF" << t + 1;
        }
        // Checked apart from the final average because a make-up mark changes only the latter: in
        // the make-up case this stays 12 while MmA becomes 8.
        EXPECT_EQ(r.yearBeforeMakeUp, c.mmA0) << "MmA0";
        EXPECT_EQ(r.yearAverage, c.mmA) << "MmA";
        EXPECT_EQ(r.weightedYear, c.macf) << "MACF";
        // Built from the first two terms and the third-year mark, so neither term 3 nor a make-up
        // mark moves it: with make-up 8 it is still (0 + 12 + 12) / 3 = 8.
        EXPECT_EQ(r.orientation2, c.mc2) << "MC2";
        EXPECT_EQ(r.orientation, c.mc) << "MC";
        // The same coefficient serves both letters figures, here on MC2 and below on MC: 2 x 7.8 =
        // 15.6 against 2 x 11.13 = 22.26. The sciences pair works alike.
        EXPECT_EQ(r.letters2, c.ml2) << "ML2";
        EXPECT_EQ(r.sciences2, c.ms2) << "MS2";
        EXPECT_EQ(r.letters, c.ml) << "ML";
        EXPECT_EQ(r.sciences, c.ms) << "MS";
    }
}

TEST(OrientationLines, ThePupilsExemptionPlaysNoPart)
{
    GradeLineInput in = line(2020, 100, {same(14), same(14), same(14)}, 1, None, None, 0, 0);
    // Set on the whole line and not as a term's remark, which is what the orientation rule looks
    // at. The weighted term therefore stays 14 x 1.
    in.pupilExempt = true;
    const GradeLineResult r = data::orientationLine(in);
    EXPECT_EQ(r.weightedTerm[0], Value(14.0));
    // The data module's own lines leave the weighted term of an exempt pupil out.
    EXPECT_EQ(data::computeGradeLine(in).weightedTerm[0], None);
}

// The rule as a dataset runs it: a grade line of the school database with the calculated
// fields of the orientation datasets, the year read from the school record.
TEST(OrientationLines, CalculatedFieldsOfADataset)
{
    // Declared first so that it outlives the table below and the call to destroyData1.
    testsupport::WorkDir work;
    const QString folder = work.filePath(QStringLiteral("DATA"));
    schema::createEmptySchool(folder);
    createData1();
    Data1->Data.setFolder(folder);
    Data1->Data.open();
    // Written before Societe is opened, so that the record read holds 2017. The update changes
    // existing rows only and so relies on the new school already having one.
    Data1->Data.execSql(QStringLiteral("update Societe set Ann1=2017, Ann2=2018"));
    Data1->Societe.open();
    // Only term 2 has marks. Terms 1 and 3 are left null without a remark or markers, so they
    // count as 0 and stay in the divisor. Order is quoted because it is an SQL keyword.
    Data1->Data.execSql(
        QStringLiteral("insert into Note_Lig (Mat, Niv, NumClass, Matiere, \"Order\", A2, B2, D2,"
                       " C2, Abs2D, Coof2, M3am, Coof_L, Coof_S) values ('24/0001', 4, 1, 10, 1,"
                       " 12, 14, 0, 10, :j, 2, 14, 1, 2)"),
        {{QStringLiteral("j"), J}});
    {
        // The inner block ends the table's life before destroyData1, since the table holds a
        // pointer to the database inside Data1.
        db::Table lines(&Data1->Data);
        lines.setTableName(QStringLiteral("Note_Lig"));
        // The calculated fields are not columns of Note_Lig, so they are added by name before the
        // table is opened.
        for (const char *name : {"Class", "cm1", "cm2", "cm3", "Mm1", "Mm2", "Mm3", "C13", "C23",
                                 "C33", "MCF1", "MCF2", "MCF3", "MmA0", "MmA", "MACF", "MC2",
                                 "MC", "ML2", "MS2", "ML", "MS"}) {
            const QString field = QString::fromLatin1(name);
            lines.addCalculatedField(field, field == QStringLiteral("Class")
                                                ? db::FieldType::Alpha
                                                : db::FieldType::Number,
                                     field == QStringLiteral("Class") ? 10 : 0);
        }
        // Attached before opening, so the handler is in place when the first record is read.
        lines.onCalcFields = [](db::Dataset &d) { data::orientationLineCalcFields(d); };
        lines.open();
        // An assertion that ends the test, because the reads below need a current record.
        ASSERT_EQ(lines.recordCount(), 1);
        // Reads through data::value so that a null field compares equal to None instead of passing
        // for 0.
        const auto number = [&](const char *name) {
            return data::value(lines.field(QString::fromLatin1(name)));
        };
        EXPECT_EQ(lines.field(QStringLiteral("Class")).asString(), QStringLiteral("4.م.1"));
        EXPECT_EQ(number("Mm2"), Value(11.2));
        EXPECT_EQ(number("cm2"), None) << "before 2018";
        EXPECT_EQ(number("C23"), Value(30.0));
        EXPECT_EQ(number("MCF2"), Value(22.4));
        // Zero and not blank: a term with no marks is neither exempt nor marked absent.
        EXPECT_EQ(number("Mm1"), Value(0.0));
        // (0 + 11.2 + 0) / 3 = 3.733; MC2 = (14 + 0 + 11.2) / 3 = 8.4; MC = (7.46 + 14) / 3
        EXPECT_EQ(number("MmA"), Value(3.73));
        EXPECT_EQ(number("MC2"), Value(8.4));
        // 21.46 / 3 = 7.153, worked from the rounded yearly average 3.73.
        EXPECT_EQ(number("MC"), Value(7.15));
        EXPECT_EQ(number("ML"), Value(7.15));
        EXPECT_EQ(number("MS2"), Value(16.8));
        EXPECT_EQ(number("MACF"), None) << "no annual coefficient";
    }
    destroyData1();
}

} // namespace
