// The results-sheet cursors of the data module and the small rules of the grade-entry views.
#include "tests/data/tst_data1_fixture.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Adds just the start-up step to the shared fixture. It is not part of SetUp because the tests
// first write their school years, classes and sheets with SQL.
class ResultsModuleTest : public Data1Test
{
protected:
    // Call it once the rows are written: the start-up datasets are opened here and read what the
    // database holds at that moment. The connection has to come first.
    void start()
    {
        connect();
        Data1->openStartupDatasets();
    }
};

} // namespace

TEST_F(ResultsModuleTest, FourthYearSheetsByStream)
{
    sql(s("update Societe set Ann1 = 2021, Ann2 = 2022"));
    sql(s("insert into Decision (Num, Label) values (33, 'x33')"));
    addClass(4, 1);
    for (const char *mat : {"21/0001", "21/0002"})
        addPupil(s(mat), 4, 1);
    // 1: terms 12 and 10 (term 3 without coefficients), make-up scaled by SCoofR:
    //    MA = R(130/12) = 10.83; M_Pass = R((8 + 10.83)/2) = 9.41: 18.83 is held just below,
    //    so the half goes down.
    sql(s("insert into Notes (Mat, Niv, NumClass, SCoof1, Smcf1, SCoof2, Smcf2, SMR, SMCFA,"
          " SCoofR, M_BEF, N_DesConsProf) values ('21/0001', 4, 1, 10, 120, 10, 100, 9, 130,"
          " 12, 8, 1)"));
    // 2: no term counted; the decision 33 keeps the label of the decisions table.
    sql(s("insert into Notes (Mat, Niv, NumClass, M_BEF, N_DesConsProf) values "
          "('21/0002', 4, 1, 12.5, 33)"));
    start();
    db::Dataset &sheets = Data1->NootesOr;
    // Opened by the test itself, after start() and after both sheets are stored.
    sheets.open();
    ASSERT_EQ(sheets.recordCount(), 2);
    ASSERT_TRUE(sheets.locate(s("Mat"), s("21/0001")));
    EXPECT_EQ(sheets.field(s("M1")).asFloat(), 12);
    EXPECT_EQ(sheets.field(s("M2")).asFloat(), 10);
    // A term without coefficients has a null average, not 0, and stays out of the mean: MmA0 is
    // (12 + 10) / 2 = 11, not 22 / 3.
    EXPECT_TRUE(sheets.field(s("M3")).isNull());
    EXPECT_EQ(sheets.field(s("MmA0")).asFloat(), 11);
    EXPECT_EQ(sheets.field(s("MA")).asFloat(), 10.83);
    EXPECT_EQ(sheets.field(s("M_Pass")).asFloat(), 9.41);
    EXPECT_EQ(sheets.field(s("Class")).asString(), s("4.م.1"));
    // Wording depends on the level: code 1 means moving up to secondary school here, while the
    // level 2 sheet further down words the same code as a promotion by rescue.
    EXPECT_EQ(sheets.field(s("DesConsProf")).asString(), s("ينتقل إلى السنة أولى ثانوي"));
    ASSERT_TRUE(sheets.locate(s("Mat"), s("21/0002")));
    EXPECT_TRUE(sheets.field(s("MA")).isNull());
    // With no yearly average to combine it with, M_BEF stands alone as 12.5; it is not halved.
    EXPECT_EQ(sheets.field(s("M_Pass")).asFloat(), 12.5);
    EXPECT_EQ(sheets.field(s("DesConsProf")).asString(), s("x33"));
}

TEST_F(ResultsModuleTest, ASheetCursorsDerivedValuesFollowItsFieldsAsLaidOutNow)
{
    // A cursor of its own over the sheets with the pupil sheet's handler: what it reads and
    // writes are the fields of the layout read last.
    sql(s("update Societe set Ann1 = 2021, Ann2 = 2022"));
    addClass(2, 1);
    for (const char *mat : {"21/0001", "21/0002"})
        addPupil(s(mat), 2, 1);
    sql(s("insert into Notes (Mat, Niv, NumClass, SCoof1, Smcf1, SCoof2, Smcf2) values "
          "('21/0001', 2, 1, 10, 120, 10, 100)"));
    sql(s("insert into Notes (Mat, Niv, NumClass, SCoof1, Smcf1) values "
          "('21/0002', 2, 1, 10, 80)"));
    start();
    // Mm2 is asked for although the second term's columns are not selected, and Class is not
    // declared. The handler must cope with missing inputs and with a missing output.
    db::Query sheets(&Data1->Data, s("select Mat, Niv, NumClass, SCoof1, Smcf1 from Notes "
                                     "order by Mat"));
    for (const char *name : {"Mm1", "Mm2"})
        sheets.addCalculatedField(s(name), db::FieldType::Number);
    sheets.onCalcFields = [](db::Dataset &d) { Data1->NotesCalcFields(d); };
    // Writes the rows as text, fields split by "|" and rows by ",". A null field prints as nothing
    // and a field absent from the layout as "-", so the two cases can be told apart.
    const auto shown = [&] {
        QStringList all;
        for (sheets.first(); !sheets.eof(); sheets.next()) {
            QStringList row;
            for (const char *name : {"Mm1", "Mm2", "Class"}) {
                const db::Field *f = sheets.findField(s(name));
                row << (f ? f->asString() : s("-"));
            }
            all << row.join('|');
        }
        return all.join(',');
    };
    sheets.open();
    // no second term's totals, no class label
    EXPECT_EQ(shown(), s("12||-,8||-"));
    // Query text and calculated fields are changed while closed. The same handler then has to pick
    // up the new columns instead of those it found the first time.
    sheets.close();
    sheets.setSql(s("select Mat, Niv, NumClass, SCoof1, Smcf1, SCoof2, Smcf2 from Notes "
                    "order by Mat"));
    sheets.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    sheets.open();
    // The first pupil now gets 100 / 10 = 10 for the second term. The other has no totals stored
    // for it, so his Mm2 stays empty although the columns are there.
    EXPECT_EQ(shown(), s("12|10|2.م.1,8||2.م.1"));
}

TEST_F(ResultsModuleTest, PupilSheetWordingAndStore)
{
    sql(s("update Societe set Ann1 = 2021, Ann2 = 2022"));
    addClass(2, 1);
    addPupil(s("21/0001"), 2, 1);
    sql(s("update Eleves set Nom = 'بن علي', Prenom = 'سليم'"));
    // Terms 9.80 each: code 1 is a promotion by rescue on the pupil's own sheet.
    sql(s("insert into Notes (Mat, Niv, NumClass, SCoof1, Smcf1, SCoof2, Smcf2, SCoof3, Smcf3,"
          " SMCFR, N_DesConsProf) values ('21/0001', 2, 1, 10, 98, 10, 98, 10, 98, 98, 1)"));
    start();
    // Notes gets no locate of its own: choosing the level is what leads to the pupil's sheet, and
    // the emptiness check stops the test before any field is read from nothing.
    ASSERT_TRUE(Data1->Divs.locate(s("Niv"), 2));
    db::Dataset &sheet = Data1->Notes;
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_EQ(sheet.field(s("MmA")).asFloat(), 9.8);
    EXPECT_EQ(sheet.field(s("SCoofR2")).asFloat(), 10);
    EXPECT_EQ(sheet.field(s("DesConsProf")).asString(),
              s("ينتقل إلى المستوى الأعلى بالإنقاذ"));
    sheet.edit();
    sheet.field(s("N_DesConsProf")).setValue(2);
    sheet.post();
    // The label follows the new code after the post, without reopening: 2 reads as repeating the
    // year.
    EXPECT_EQ(sheet.field(s("DesConsProf")).asString(), s("يعيد السنة"));
    // Storing copies the derived averages and the pupil's name.
    EXPECT_EQ(sheet.field(s("M1")).asFloat(), 9.8);
    EXPECT_EQ(sheet.field(s("MA")).asFloat(), 9.8);
    EXPECT_EQ(sheet.field(s("MA0")).asFloat(), 9.8);
    EXPECT_EQ(sheet.field(s("Nom")).asString(), s("بن علي سليم"));
}

TEST_F(ResultsModuleTest, NewSheetTakesTheSchoolYear)
{
    sql(s("update Societe set Ann1 = 2023, Ann2 = 2024"));
    start();
    // Notes normally follows a master. Detaching it lets a sheet be appended with no pupil chosen,
    // leaving just the year label to check.
    Data1->Notes.setMasterSource(nullptr);
    Data1->Notes.append();
    EXPECT_EQ(Data1->Notes.field(s("Annee")).asString(), s("2024-2023"));
    Data1->Notes.cancel();
}

TEST_F(ResultsModuleTest, TeachersOfASubjectAndTheirClasses)
{
    sql(s("insert into personns (Mat, Nature, Nom, Prenom, Nummat, Nummat2) values "
          "(101, 1, 'بن علي', 'سليم', 10, 0)"));
    // One assignment for each group case: 2 gives the suffix ب, 1 gives أ and 0 gives none.
    // "Order" is quoted because it is an SQL keyword.
    sql(s("insert into Affect (NumProf, Niv, NumClass, NumMat, \"Order\", Groupe) values "
          "(101, 1, 3, 10, 1, 2), (101, 2, 1, 10, 1, 1), (101, 3, 2, 10, 1, 0)"));
    start();
    // Both parameters take the same subject, 10, and are set before open() runs the query.
    Data1->Personns00.setParam(s("P6"), 10);
    Data1->Personns00.setParam(s("nummat"), 10);
    Data1->Personns00.open();
    ASSERT_EQ(Data1->Personns00.recordCount(), 1);
    EXPECT_EQ(Data1->Personns00.field(s("NomPreNom")).asString(), s("بن علي سليم"));
    // Opened once the teacher is the current row of Personns00, so the classes listed are those of
    // teacher 101.
    Data1->Affects00.open();
    EXPECT_EQ(column(Data1->Affects00, s("Class")),
              QStringList({s("1.م.3.ب"), s("2.م.1.أ"), s("3.م.2")}));
}
