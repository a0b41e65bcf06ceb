// Grade lines through the data module: typing marks into Note_Lig, storing them, and the
// results sheet that follows.
#include "tests/data/tst_data1_fixture.h"

#include "platform/db/Error.h"

namespace {

// Decodes as UTF-8, which the Arabic texts and the accented field name N_ObsConseillé1 need in
// order to compare equal.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Values of Mat, the key that ties a pupil's sheet and grade lines together. They are plain char
// pointers, so each use goes through s().
const char *const PupilA = "21/000A";
const char *const PupilB = "21/000B";

// Year 2021-2022; class 2.1 with pupils A and B, both with a results sheet. A has grade lines in
// subjects 30 and 40, B in subject 30. Subject 30 weighs 2 at level 2.
class GradeModuleTest : public Data1Test
{
protected:
    // The rows are written by SQL alone. The module connects only in start(), so a test can still
    // change data between the two and have the datasets open on the result.
    void SetUp() override
    {
        Data1Test::SetUp();
        sql(s("update Societe set Ann1 = 2021, Ann2 = 2022"));
        sql(s("update Matieres set Coof2 = 2 where NumMat = 30"));
        sql(s("update Matieres set Coof2 = 3 where NumMat = 40"));
        addClass(2, 1);
        addPupil(s(PupilA), 2, 1);
        addPupil(s(PupilB), 2, 1);
        // No where clause, so both pupils share this birth date. The age rule and the date fields
        // of Table1 are checked against it.
        sql(s("update Eleves set Ness = 'D', Dtness = '2008-03-05', AnnNess = 2008"));
        addSheet(s(PupilA), 2, 1);
        addSheet(s(PupilB), 2, 1);
        addLine(s(PupilA), 2, 1, 30);
        addLine(s(PupilA), 2, 1, 40);
        addLine(s(PupilB), 2, 1, 30);
        // Subject 40 of A: term 1 A 10, B 12, C 9 with coefficient 3 (2021: CA 11,
        // Mm1 = (22 + 27)/5 = 9.80, MCF1 = 29.40).
        sql(s("update Note_Lig set A1 = 10, B1 = 12, C1 = 9, Coof1 = 3 "
              "where Mat = :m and Matiere = 40"),
            {{"m", s(PupilA)}});
    }

    // Keeps the two years consecutive, 2005 giving 2005 and 2006. Tests call it before start() so
    // that the datasets open under the new year.
    void setYear(int ann1)
    {
        sql(s("update Societe set Ann1 = :a, Ann2 = :b"), {{"a", ann1}, {"b", ann1 + 1}});
    }

    // Connects, opens the datasets and stands on class level 2, then on pupil A. An ASSERT in
    // these void helpers ends the helper only, not the test that called it.
    void start()
    {
        connect();
        Data1->openStartupDatasets();
        ASSERT_TRUE(Data1->Divs.locate(s("Niv"), 2));
        atPupil(PupilA);
    }
    void atPupil(const char *mat) { ASSERT_TRUE(Data1->eleves.locate(s("Mat"), s(mat))); }
    // Searches by subject alone although both pupils have a line for subject 30, so it relies on
    // Note_Lig showing just the lines of the pupil chosen by atPupil().
    void atSubject(int matiere)
    {
        ASSERT_TRUE(Data1->Note_Lig.locate(s("Matiere"), matiere));
    }
    // A field of the current grade line. Setting it puts Note_Lig into edit without a call to
    // edit(), and the change stays pending until post() or cancel().
    db::Field &line(const char *name) { return Data1->Note_Lig.field(s(name)); }

    // A value straight from the database.
    QVariant stored(const QString &table, const QString &field, const QString &mat,
                    int matiere = 0)
    {
        // A second connection on the same folder sees what was really written, not the pending
        // edits held by the module's own datasets.
        db::Database other(QStringLiteral("reader"), dataFolder);
        other.open();
        db::Query q(&other);
        // Table and field names are placed in the text because a parameter can stand only for a
        // value; the pupil and subject are bound.
        QString text = QStringLiteral("select %1 from %2 where Mat = :m").arg(field, table);
        if (matiere)
            text += QStringLiteral(" and Matiere = :s");
        q.setSql(text);
        q.setParam(QStringLiteral("m"), mat);
        if (matiere)
            q.setParam(QStringLiteral("s"), matiere);
        q.open();
        // No matching row gives an invalid QVariant, which the sheet deletion test looks for with
        // isValid(). isNull() is true for it as well.
        return q.isEmpty() ? QVariant() : q.field(0).value();
    }
};

} // namespace

// Follows one line from typing to the sheet: the fields derive while the marks are typed, then
// post() stores the line's averages and rewrites the pupil's row in Notes, counting the stored
// line of subject 40 too.
TEST_F(GradeModuleTest, PostedGradeLineRewritesTheResultsSheet)
{
    start();
    atSubject(30);
    line("A1").setText(s("12"));
    line("B1").setText(s("14"));
    line("C1").setText(s("11"));
    // Derived while typing: 2021, CA 13, Mm1 = (26 + 33)/5 = 11.80.
    EXPECT_EQ(line("Mm1").asFloat(), 11.8);
    // The exam weighs three times, 11 * 3 = 33. The field is text because it can hold an absence
    // marker instead of a number.
    EXPECT_EQ(line("CC1").asString(), s("33.00"));
    EXPECT_EQ(line("Coof1").asInteger(), 2) << "the subject's coefficient at level 2";
    EXPECT_EQ(line("N_Obs1").asInteger(), 5) << "the remark of 10..11.99";
    Data1->Note_Lig.post();

    // The line keeps its averages: M1 11.80, MA = MA0 = R(11.8/3) = 3.93.
    const QString a = s(PupilA);
    EXPECT_EQ(stored(s("Note_Lig"), s("M1"), a, 30).toDouble(), 11.8);
    EXPECT_EQ(stored(s("Note_Lig"), s("MA"), a, 30).toDouble(), 3.93);
    EXPECT_EQ(stored(s("Note_Lig"), s("MA0"), a, 30).toDouble(), 3.93);

    // The sheet: SC1 = 2 + 3; Smcf1 = 23.60 + 29.40 = 53; T1 = 10.60; Sm1 = 11.8 + 9.8.
    // Terms 2 and 3 have no coefficient.
    EXPECT_EQ(stored(s("Notes"), s("SCoof1"), a).toDouble(), 5);
    // 23.60 is Mm1 11.80 times coefficient 2, and 29.40 is 9.80 times 3. Dividing the sum 53 by
    // the coefficients 5 gives 10.60.
    EXPECT_EQ(stored(s("Notes"), s("Smcf1"), a).toDouble(), 53);
    EXPECT_EQ(stored(s("Notes"), s("SMT1"), a).toDouble(), 10.6);
    EXPECT_EQ(stored(s("Notes"), s("Sm1"), a).toDouble(), 21.6);
    EXPECT_EQ(stored(s("Notes"), s("SCoof2"), a).toDouble(), 0);
    EXPECT_EQ(stored(s("Notes"), s("SMT12"), a).toDouble(), 10.6);
    // SSMA = R(3.93 + R(9.8/3) = 3.27) = 7.20
    EXPECT_EQ(stored(s("Notes"), s("SSMA"), a).toDouble(), 7.2);
    EXPECT_EQ(stored(s("Notes"), s("SMA"), a).toDouble(), 21.6);
    // Distinction of 10.60 (Num 3, remark 5); terms without coefficients get 0.
    EXPECT_EQ(stored(s("Notes"), s("N_Ijaza1"), a).toInt(), 3);
    EXPECT_EQ(stored(s("Notes"), s("N_ObsConsProf1"), a).toInt(), 5);
    EXPECT_EQ(stored(s("Notes"), s("N_ObsConseillé1"), a).toInt(), 5);
    EXPECT_EQ(stored(s("Notes"), s("N_Ijaza2"), a).toInt(), 0);
    // The sheet's yearly average is the one counted term: 10.60, so promoted.
    EXPECT_EQ(stored(s("Notes"), s("M1"), a).toDouble(), 10.6);
    // The line and the sheet treat empty terms differently: the line's MA divides by 3 even with
    // one term filled (11.8/3 = 3.93), the sheet divides by the counted terms only.
    EXPECT_EQ(stored(s("Notes"), s("MA"), a).toDouble(), 10.6);
    EXPECT_EQ(stored(s("Notes"), s("N_DesConsProf"), a).toInt(), 1);
    // Read from the module's own Notes cursor with no refresh() here, so posting a grade line must
    // bring that cursor up to date as well as the stored row.
    EXPECT_EQ(Data1->Notes.field(s("DesConsProf")).asString(),
              s("ينتقل إلى المستوى الأعلى"));
    // The other pupil's sheet is untouched.
    EXPECT_TRUE(stored(s("Notes"), s("SCoof1"), s(PupilB)).isNull());
    // The date words hold 31 December of the school year.
    EXPECT_EQ(Data1->DateDuJour.month, 12);
    EXPECT_EQ(Data1->DateDuJour.year, 2021);
}

TEST_F(GradeModuleTest, MarksAndAveragesShowTwoIntegerDigits)
{
    sql(s("update Note_Lig set A2 = 0, B2 = 0, C2 = 0 where Matiere = 30"));
    start();
    atSubject(30);
    // A term of zeros without markers: 0 shown, and counted.
    EXPECT_EQ(line("Mm2").displayText(), s("00.00"));
    EXPECT_EQ(line("A2").displayText(), s("00.00"));
    // Term 3 has no marks at all and still shows 00.00, while the yearly average below is null
    // rather than zero.
    EXPECT_EQ(line("Mm3").displayText(), s("00.00"));
    EXPECT_TRUE(line("MmA").isNull());
    atSubject(40);
    // 9.8 is padded on both sides, to two integer digits and two decimals.
    EXPECT_EQ(line("Mm1").displayText(), s("09.80"));
    Data1->Sum_Notes.open();
    ASSERT_TRUE(Data1->Sum_Notes.locate(s("Matiere"), 40));
    EXPECT_EQ(Data1->Sum_Notes.field(s("MCF1")).displayText(), s("29.40"));
}

// Checks the decision stored when the average is too low for promotion, then that a different
// decision already on the sheet outlives another post.
TEST_F(GradeModuleTest, LowAverageFallsBackOnTheAgeRule)
{
    start();
    atSubject(40);
    line("C1").setText(s("5"));
    // Mm1 = (22 + 15)/5 = 7.40, MCF1 = 22.20; subject 30 has no marks and no coefficient:
    // SC1 = 3, T1 = 7.40. Born 5 March 2008, after 31/12/2005: repeats.
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Notes"), s("SMT1"), s(PupilA)).toDouble(), 7.4);
    EXPECT_EQ(stored(s("Notes"), s("N_DesConsProf"), s(PupilA)).toInt(), 2);

    // The second post must keep this 33 although the average is still low: with an exam of 6, (22
    // + 18)/5 = 8.00.
    sql(s("update Notes set N_DesConsProf = 33"));
    // sql() writes behind the module's back. Without the refresh the Notes cursor could still hold
    // the decision 2 of the first post.
    Data1->Notes.refresh();
    atSubject(40);
    line("C1").setText(s("6"));
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Notes"), s("N_DesConsProf"), s(PupilA)).toInt(), 33);
}

// A refused mark throws from setText() and leaves its own field as it was. The line stays in edit
// with its other pending marks, so typing can go on.
TEST_F(GradeModuleTest, OutOfRangeMarkIsRefusedAlone)
{
    start();
    atSubject(30);
    // Typed before the refusals so that there is a pending change they could lose.
    line("B1").setText(s("14"));
    try {
        line("C1").setText(s("25"));
        // FAIL() returns from the test and does not throw a db::Error, so the catch below handles
        // only the module's refusal.
        FAIL() << "an exam mark of 25 was taken";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), s("العلامة يجب أن تكون محصورة بين 0 و 20"));
    }
    try {
        line("A1").setText(s("-1"));
        FAIL() << "a mark of -1 was taken";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), s("العلامة يجب أن تكون محصورة بين 0 و 20"));
    }
    try {
        // 12 is within 0 to 20, so only the rule on the subject can refuse it.
        line("D2").setText(s("12"));
        FAIL() << "a second test on subject 30 was taken";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), s("هذه المادة لا تحتمل فرض ثاني"));
    }
    // Every other pending change of the line is still there.
    EXPECT_EQ(Data1->Note_Lig.state(), db::State::Edit);
    EXPECT_EQ(line("B1").asFloat(), 14);
    EXPECT_TRUE(line("C1").isNull());
    EXPECT_TRUE(line("A1").isNull());
    EXPECT_TRUE(line("D2").isNull());
    // The upper bound itself is a valid mark, and the field refused earlier accepts a new value.
    line("C1").setText(s("20"));
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Note_Lig"), s("B1"), s(PupilA), 30).toDouble(), 14);
    EXPECT_EQ(stored(s("Note_Lig"), s("C1"), s(PupilA), 30).toDouble(), 20);
}

// On a subject without a second test, zero passes silently and any other value tried is refused
// for the subject. On subject 40 the range rule applies instead.
TEST_F(GradeModuleTest, SecondTestRules)
{
    start();
    atSubject(30);
    line("Abs1D").setText(s("غ.م"));
    line("D1").setText(s("0"));
    EXPECT_EQ(line("Abs1D").asString(), s("غ.م")) << "a zero second test does nothing";
    try {
        // -2 breaks both rules. The message shows that the subject is checked before the range.
        line("D1").setText(s("-2"));
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), s("هذه المادة لا تحتمل فرض ثاني"));
    }
    Data1->Note_Lig.cancel();

    atSubject(40);
    try {
        line("D1").setText(s("-2"));
        FAIL();
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), s("العلامة يجب أن تكون محصورة بين 0 و 20"));
    }
    // Accepted on subject 40 in 2021, though it does not count.
    line("D2").setText(s("12"));
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Note_Lig"), s("D2"), s(PupilA), 40).toDouble(), 12);
}

TEST_F(GradeModuleTest, StoringClearsSecondTestsOfOtherSubjects)
{
    // Written by SQL because typing a second test on subject 30 would be refused. Terms 1 and 3
    // are filled while the test edits term 2, so the clearing on post must reach terms that were
    // not touched.
    sql(s("update Note_Lig set D1 = 8, Abs3D = 'x' where Matiere = 30"));
    start();
    atSubject(30);
    line("A2").setText(s("10"));
    Data1->Note_Lig.post();
    EXPECT_TRUE(stored(s("Note_Lig"), s("D1"), s(PupilA), 30).isNull());
    EXPECT_TRUE(stored(s("Note_Lig"), s("Abs3D"), s(PupilA), 30).isNull());
}

// The same subject 30 that refuses a second test in 2021 takes one here. Only the subject rule is
// lifted: 21 is still out of range.
TEST_F(GradeModuleTest, InTheYearOf2005EverySubjectTakesASecondTest)
{
    setYear(2005);
    start();
    atSubject(30);
    line("D1").setText(s("12"));
    EXPECT_EQ(line("D1").asFloat(), 12);
    EXPECT_EQ(line("Coof1").asInteger(), 2) << "the coefficient refresh ran";
    EXPECT_THROW(line("D1").setText(s("21")), db::Error);
}

// A marker and its mark act on each other: setting a marker writes 0 into the mark, and typing a
// nonzero mark removes the marker. The average follows each change.
TEST_F(GradeModuleTest, MarkersAndTheirMarks)
{
    start();
    atSubject(40);
    line("Abs1C").setText(s("غ.م"));
    EXPECT_EQ(line("C1").asFloat(), 0);
    // asFloat() alone would not tell a null from a zero; the marker must leave a real 0.
    EXPECT_FALSE(line("C1").isNull());
    EXPECT_EQ(line("Abs1C").asString(), s("غ.م"));
    // Exam excused: Mm1 = CA = 11.
    EXPECT_EQ(line("Mm1").asFloat(), 11);
    EXPECT_EQ(line("CC1").asString(), s("غ.م"));
    line("C1").setText(s("9"));
    EXPECT_TRUE(line("Abs1C").isNull());
    // With the marker gone the exam counts again: (22 + 27)/5 = 9.80.
    EXPECT_EQ(line("Mm1").asFloat(), 9.8);
    // Emptying a marker leaves the mark alone.
    line("Abs1B").setText(s("غ.غ.م"));
    EXPECT_EQ(line("B1").asFloat(), 0);
    // Replaces the marker's 0 with a real mark, so that clearing the marker has something it could
    // wrongly reset.
    line("B1").setText(s("13"));
    line("Abs1B").clear();
    EXPECT_EQ(line("B1").asFloat(), 13);
}

TEST_F(GradeModuleTest, ExemptionEmptiesTheTerm)
{
    // Fills the term beforehand, all but D2 of the fields checked below, so that finding them null
    // is the work of the exemption.
    sql(s("update Note_Lig set A2 = 11, B2 = 0, Abs2B = 'غ.م', C2 = 7, Abs2C = 'x', Coof2 = 3 "
          "where Matiere = 40"));
    start();
    atSubject(40);
    // 101 is the exemption remark. Setting it empties the term's marks, markers and coefficient,
    // and the automatic remark must not replace it afterwards.
    line("N_Obs2").setValue(101);
    for (const char *name : {"A2", "B2", "D2", "C2", "Abs2B", "Abs2C", "Coof2"})
        EXPECT_TRUE(line(name).isNull()) << name;
    EXPECT_EQ(line("N_Obs2").asInteger(), 101);
    // Null, unlike the 00.00 of a term that merely has no marks: an exempt term has no average at
    // all.
    EXPECT_TRUE(line("Mm2").isNull());
    EXPECT_TRUE(line("MCF2").isNull());
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Note_Lig"), s("N_Obs2"), s(PupilA), 40).toInt(), 101);
}

TEST_F(GradeModuleTest, AutomaticRemarkCanBeSwitchedOff)
{
    // -1 in a term's remark turns the automatic remark off for that term alone.
    sql(s("update Note_Lig set N_Obs1 = -1 where Matiere = 40"));
    start();
    atSubject(40);
    // Term 1 rises to (22 + 54)/5 = 15.20, so an automatic remark would have had a new average to
    // act on.
    line("C1").setText(s("18"));
    EXPECT_EQ(line("N_Obs1").asInteger(), -1);
    // Term 2 keeps its own rule: A2 and B2 empty, (0 + 54)/5 = 10.80 earns remark 5.
    line("C2").setText(s("18"));
    EXPECT_EQ(line("N_Obs2").asInteger(), 5);
}

TEST_F(GradeModuleTest, LaterDistinctionRowWins)
{
    // This row overlaps the existing 10..11.99 one but carries remark 44 instead of 5. The pairs
    // in the comments below are (Niv, Num), so this is (1, 9).
    sql(s("insert into Titres (Num, Du, Au, Label, NumObs, Niv) values (9, 10, 12, 'x', 44, 1)"));
    start();
    atSubject(30);
    line("A1").setText(s("12"));
    line("B1").setText(s("14"));
    line("C1").setText(s("11")); // 11.80: rows (0, 3) and (1, 9) both hold it
    EXPECT_EQ(line("N_Obs1").asInteger(), 44);
    // Drops the typed marks so that the second half starts from the stored line again.
    Data1->Note_Lig.cancel();

    // The automatic remark reads the rows a window left visible; the sheet reads them all.
    Data1->Titres.setFilter(s("Niv=0"));
    atSubject(30);
    line("A1").setText(s("12"));
    line("B1").setText(s("14"));
    line("C1").setText(s("11"));
    EXPECT_EQ(line("N_Obs1").asInteger(), 5);
    // T1 = (23.60 + 29.40)/5 = 10.60, held by rows (0, 3) and (1, 9).
    Data1->Note_Lig.post();
    EXPECT_EQ(stored(s("Notes"), s("N_ObsConsProf1"), s(PupilA)).toInt(), 44);
    // Posting removes the filter in order to read all the rows and does not put it back.
    EXPECT_TRUE(Data1->Titres.filter().isEmpty());
}

TEST_F(GradeModuleTest, LevelOutsideOneToFourKeepsItsCoefficient)
{
    sql(s("update Note_Lig set Niv = 9, Coof1 = 7 where Matiere = 30"));
    connect();
    Data1->openStartupDatasets();
    // Cut loose from its master, Note_Lig lists lines whatever their pupil or class, so the one
    // moved to level 9 can be found.
    Data1->Note_Lig.setMasterSource(nullptr);
    Data1->Note_Lig.refresh();
    ASSERT_TRUE(Data1->Note_Lig.locate(s("Niv"), 9));
    // At level 2 typing a mark would set Coof1 to the subject's 2. Level 9 has no coefficient to
    // take, so the 7 must survive.
    line("A1").setText(s("15"));
    EXPECT_EQ(line("Coof1").asInteger(), 7);
}

// Obs1 holds 'typed' throughout. In 2017 the field reads as the text of remark 101 instead; in
// 2018 it gives back what was typed.
TEST_F(GradeModuleTest, RemarkTextsByYear)
{
    sql(s("update Note_Lig set N_Obs1 = 101, Obs1 = 'typed' where Matiere = 30"));
    setYear(2017);
    start();
    atSubject(30);
    EXPECT_EQ(line("Obs1").asString(), s("معفي(ة)"));
    Data1->Note_Lig.close();
    Data1->Societe.edit();
    Data1->Societe.field(s("Ann1")).setValue(2018);
    Data1->Societe.post();
    Data1->Note_Lig.open();
    atSubject(30);
    EXPECT_EQ(line("Obs1").asString(), s("typed"));
}

TEST_F(GradeModuleTest, DerivedValuesFollowTheLinesLayoutWhenItChanges)
{
    start();
    atSubject(40);
    EXPECT_EQ(line("Mm1").asFloat(), 9.8);
    EXPECT_EQ(line("MCF1").asFloat(), 29.4);
    EXPECT_EQ(line("BB1").asString(), s("12.00"));
    // The table made again with a column before all the others: every mark sits one column
    // further, and the same cursors read it.
    Data1->Note_Lig.close();
    // Both cursors read Note_Lig, so both are closed while it is rebuilt. The same objects are
    // then reopened, and must find the columns again rather than reuse positions from the first
    // opening.
    Data1->Sum_Notes.close();
    db::TableDef def = Data1->Data.tableDef(s("Note_Lig"));
    def.fields.prepend({s("Extra"), db::FieldType::Short});
    Data1->Data.restructure(def);
    Data1->Note_Lig.open();
    Data1->Sum_Notes.open();
    atSubject(40);
    EXPECT_EQ(line("Mm1").asFloat(), 9.8);
    EXPECT_EQ(line("MCF1").asFloat(), 29.4);
    EXPECT_EQ(line("BB1").asString(), s("12.00"));
    ASSERT_TRUE(Data1->Sum_Notes.locate(s("Matiere"), 40));
    EXPECT_EQ(Data1->Sum_Notes.field(s("MCF1")).asFloat(), 29.4);
    // a mark typed afterwards is read from its new place
    line("C1").setValue(14);
    // (22 + 14 * 3)/5 = 64/5 = 12.80.
    EXPECT_EQ(line("Mm1").asFloat(), 12.8);
    Data1->Note_Lig.cancel();
}

TEST_F(GradeModuleTest, NewLineTakesTheSchoolYear)
{
    start();
    Data1->Note_Lig.append();
    // Filled in by append() itself, before anything is typed, with the later year first.
    EXPECT_EQ(line("Annee").asString(), s("2022-2021"));
    Data1->Note_Lig.cancel();
}

TEST_F(GradeModuleTest, DeletingASheetDeletesItsOwnPupilsGradeLines)
{
    start();
    // A window relinks Notes so that it shows every sheet; eleves stays on pupil A.
    Data1->Notes.setMasterSource(nullptr);
    Data1->Notes.refresh();
    // Notes now stands on B while eleves is on A. The deletion has to take the pupil from the
    // sheet; taken from eleves, it would remove A's lines.
    ASSERT_TRUE(Data1->Notes.locate(s("Mat"), s(PupilB)));
    Data1->Notes.remove();
    EXPECT_FALSE(stored(s("Note_Lig"), s("Mat"), s(PupilB), 30).isValid());
    EXPECT_EQ(stored(s("Note_Lig"), s("Mat"), s(PupilA), 30).toString(), s(PupilA));
    EXPECT_EQ(stored(s("Note_Lig"), s("Mat"), s(PupilA), 40).toString(), s(PupilA));
}

TEST_F(GradeModuleTest, OtherCursorsCarryTheFormula)
{
    // The make-up mark 7 is first above the computed 3.27 and later lowered to 2, which separates
    // the two rules: Sum_Notes keeps the better value, Table2 takes the make-up mark even when it
    // is worse.
    sql(s("update Note_Lig set MR = 7, CoofR = 2 where Matiere = 40"));
    start();
    // Sum_Notes as Note_Lig: MmA0 = R(9.8/3) = 3.27, the better mark 7 wins.
    Data1->Sum_Notes.open();
    ASSERT_TRUE(Data1->Sum_Notes.locate(s("Matiere"), 40));
    EXPECT_EQ(Data1->Sum_Notes.field(s("Mm1")).asFloat(), 9.8);
    EXPECT_EQ(Data1->Sum_Notes.field(s("MmA")).asFloat(), 7);
    EXPECT_EQ(Data1->Sum_Notes.field(s("MACFA")).asFloat(), 14);
    // The weighted average before the make-up: 3.27 * 2 = 6.54, beside 7 * 2 = 14 with it.
    EXPECT_EQ(Data1->Sum_Notes.field(s("MACFR")).asFloat(), 6.54);
    // Table2: the class's lines; the make-up mark wins whenever present.
    sql(s("update Note_Lig set MR = 2 where Matiere = 40"));
    ASSERT_TRUE(Data1->Divs2.locate(s("Niv"), 2));
    Data1->Table2.open();
    // Two lines of A and one of B. Since the class's lines are mixed, the search below needs both
    // pupil and subject.
    EXPECT_EQ(Data1->Table2.recordCount(), 3);
    ASSERT_TRUE(Data1->Table2.locate(s("Mat;Matiere"), {s(PupilA), 40}));
    EXPECT_EQ(Data1->Table2.field(s("MmA0")).asFloat(), 3.27);
    EXPECT_EQ(Data1->Table2.field(s("MmA")).asFloat(), 2);
    EXPECT_EQ(Data1->Table2.field(s("MACF")).asFloat(), 4);
    EXPECT_EQ(Data1->Table2.field(s("Class")).asString(), s("2.م.1"));
}

TEST_F(GradeModuleTest, ClassSheetsAndOrientationChoices)
{
    sql(s("update Eleves set Note5 = 16, ReClass = '' where Mat = :m"), {{"m", s(PupilA)}});
    addClass(4, 1);
    // Moves A's sheet to level 4, where the class added above makes it reachable through Divs2 and
    // Table1.
    sql(s("update Notes set Niv = 4, SCoof1 = 10, Smcf1 = 120, SCoof2 = 10, Smcf2 = 100,"
          " M_BEF = 8, MA = 11 where Mat = :m"),
        {{"m", s(PupilA)}});
    start();
    ASSERT_TRUE(Data1->Divs2.locate(s("Niv"), 4));
    ASSERT_TRUE(Data1->Table1.locate(s("Mat"), s(PupilA)));
    db::Dataset &t1 = Data1->Table1;
    EXPECT_EQ(t1.field(s("MmA")).asFloat(), 11);
    EXPECT_EQ(t1.field(s("M_Pass")).asFloat(), 9.5) << "(11 + 8)/2";
    EXPECT_EQ(t1.field(s("Moy")).asFloat(), 9.5);
    EXPECT_EQ(t1.field(s("SF")).asFloat(), 10);
    EXPECT_EQ(t1.field(s("wilaya")).asString(), s("الجزائر"));
    EXPECT_EQ(t1.field(s("DateNess")).asString(), s("2008/03/05"));
    EXPECT_EQ(t1.field(s("ADtNess")).asString(), s("2008/03/05"));
    EXPECT_EQ(t1.field(s("JJ")).asInteger(), 5);
    // Day and month print with two digits.
    EXPECT_EQ(t1.field(s("JJ")).displayText(), s("05"));
    EXPECT_EQ(t1.field(s("MM")).displayText(), s("03"));
    EXPECT_EQ(t1.field(s("AA")).displayText(), s("2008"));
    EXPECT_EQ(t1.field(s("ReClass2")).asString(), s("غير معيد"));

    // The two fields drive each other. Choice 12 gives decision 1 and choice 2 gives decision 2;
    // the other way, decision 3 gives choice 3, while decision 1 sets the choice back to 0.
    t1.field(s("N_ChoixFinal")).setValue(12);
    EXPECT_EQ(t1.field(s("N_DesConsProf")).asInteger(), 1);
    t1.field(s("N_ChoixFinal")).setValue(2);
    EXPECT_EQ(t1.field(s("N_DesConsProf")).asInteger(), 2);
    EXPECT_EQ(t1.field(s("N_Lyce")).asInteger(), 0);
    t1.field(s("N_DesConsProf")).setValue(3);
    EXPECT_EQ(t1.field(s("N_ChoixFinal")).asInteger(), 3);
    t1.field(s("N_DesConsProf")).setValue(1);
    EXPECT_EQ(t1.field(s("N_ChoixFinal")).asInteger(), 0);
    // 11 and 12 form a pair: taking either as first choice fills in the other as second, for the
    // pupil's choices and the council's alike.
    t1.field(s("N_ChoixEleve1")).setValue(11);
    EXPECT_EQ(t1.field(s("N_ChoixEleve2")).asInteger(), 12);
    t1.field(s("N_ChoixCons1")).setValue(12);
    EXPECT_EQ(t1.field(s("N_ChoixCons2")).asInteger(), 11);
    t1.cancel();
}

TEST_F(GradeModuleTest, CertificateExamAverage)
{
    start();
    ASSERT_TRUE(Data1->Divs2.locate(s("Niv"), 2));
    ASSERT_TRUE(Data1->Table1.locate(s("Mat"), s(PupilA)));
    // The bonus comes from the pupil's own optional subject.
    Data1->Table1.edit();
    // Names subject 80 as the optional one. Its mark of 14 then counts as a mark and also adds the
    // 4 points above 10; without that bonus the result would be 101/9 = 11.22.
    Data1->Table1.field(s("N_DesisFinal")).setValue(80);
    Data1->Table1.post();
    const struct
    {
        int matiere;
        double note;
        int coefficient;
    } marks[] = {{10, 12, 5}, {20, 9, 3}, {80, 14, 1}};
    // Nothing recalculates explicitly after the loop, so posting the BEF rows is what must bring
    // M_BEF on the sheet up to date.
    for (const auto &m : marks) {
        Data1->BEF.append();
        Data1->BEF.field(s("Mat")).setValue(s(PupilA));
        Data1->BEF.field(s("Order")).setValue(m.matiere);
        Data1->BEF.field(s("Matiere")).setValue(m.matiere);
        Data1->BEF.field(s("Note")).setValue(m.note);
        Data1->BEF.field(s("CoofBef")).setValue(m.coefficient);
        Data1->BEF.post();
    }
    // (60 + 27 + 14) + 14 - 10 = 105 over 9: 11.67.
    EXPECT_EQ(stored(s("Notes"), s("M_BEF"), s(PupilA)).toDouble(), 11.67);
}

TEST_F(GradeModuleTest, ExemptionRemarkIsLocked)
{
    start();
    ASSERT_TRUE(Data1->Observ.locate(s("Num"), 101));
    // The lock acts at edit(), before any field can change, and raises db::Abort rather than the
    // db::Error that refused marks give.
    EXPECT_THROW(Data1->Observ.edit(), db::Abort);
    // Another remark opens for editing as usual, so the lock does not cover the whole table.
    ASSERT_TRUE(Data1->Observ.locate(s("Num"), 0));
    Data1->Observ.edit();
    EXPECT_EQ(Data1->Observ.state(), db::State::Edit);
    Data1->Observ.cancel();
}
