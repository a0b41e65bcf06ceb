// A pupil changing class or level carries his grade lines, results sheet, absences, health
// record and sanctions along, in one piece.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

#include "platform/db/Error.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using testsupport::Row;

// Year 2023-2024. Pupil P sits in 1.م.2 with a results sheet, grade lines in subjects 10 and
// 40 of that class and an old line of 1.م.1, two absences, a health record and two sanctions
// (one of level 1, one of level 2). Pupil Q of the same class must never be touched.
class PupilMoveTest : public testing::Test
{
protected:
    void SetUp() override
    {
        school.setYear(2023);
        school.addLevel(1, 3);
        school.addLevel(2, 2);
        for (int c = 1; c <= 3; ++c)
            school.addClass(1, c);
        school.addClass(2, 1);
        school.addClass(2, 2);
        p = school.addPupil({{"Niv", 1}, {"NumClass", 2}, {"Nom", u("سعدي")},
                             {"Prenom", u("كريم")}});
        q = school.addPupil({{"Niv", 1}, {"NumClass", 2}});
        for (const QString &mat : {p, q}) {
            school.addResultsSheet(mat);
            school.addGradeLine(mat, 10);
            school.addGradeLine(mat, 40);
        }
        school.addGradeLine(p, 60, {{"NumClass", 1}});
        school.database().execSql(u("update Notes set Nom = 'x' where Mat = :m"), {{u("m"), p}});
        school.addAbsence(p);
        school.addAbsence(p, {{"DateAbs", QDate(2023, 11, 6)}});
        school.insert(u("Sante"), {{"Mat", p}, {"Niv", 1}, {"Annee", school.yearLabel()}});
        school.insert(u("Diciplin"), {{"Mat", p}, {"Niv", 1}, {"Annee", school.yearLabel()}});
        school.insert(u("Diciplin"), {{"Mat", p}, {"Niv", 2}, {"Annee", u("2023-2022")}});

        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
        for (db::Dataset *d : std::initializer_list<db::Dataset *>{
                 &Data1->Societe, &Data1->Prefers, &Data1->Divs, &Data1->classes,
                 &Data1->eleves, &Data1->ElevesTous, &Data1->Notes, &Data1->Note_Lig}) {
            d->open();
        }
    }
    void TearDown() override { destroyData1(); }

    // Opens the pupil's record for editing in the pupil file.
    void editPupil(const QString &mat, int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {niv, numClass}));
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), mat));
        Data1->eleves.edit();
    }
    int lines(const Row &where) { return school.count(u("Note_Lig"), where); }
    Row of(const QString &mat, int niv, int numClass)
    {
        return {{"Mat", mat}, {"Niv", niv}, {"NumClass", numClass}};
    }
    // Everything the move may touch, as the database holds it.
    QStringList snapshot()
    {
        QStringList rows;
        db::Query all(&school.database());
        for (const char *sql :
             {"select Mat, Niv, NumClass, Matiere from Note_Lig order by Mat, Matiere",
              "select Mat, Niv, NumClass, Nom from Notes order by Mat",
              "select Mat, Niv, NumAbs from Abs order by NumAbs",
              "select Mat, Niv, Annee from Sante order by Niv",
              "select Mat, Niv, Num from Diciplin order by Num",
              "select Mat, Niv, NumClass, Adresse from Eleves order by Mat"}) {
            all.close();
            all.setSql(u(sql));
            all.open();
            for (all.first(); !all.eof(); all.next()) {
                QStringList values;
                for (int i = 0; i < all.fieldCount(); ++i)
                    values << all.field(i).asString();
                rows << values.join(u("|"));
            }
        }
        return rows;
    }

    testsupport::School school;
    QString p;
    QString q;
};

} // namespace

TEST_F(PupilMoveTest, ToAnotherClassOfTheLevel)
{
    editPupil(p, 1, 2);
    Data1->eleves.field(u("NumClass")).setAsInteger(3);
    Data1->eleves.post();

    EXPECT_EQ(school.value(u("Eleves"), u("NumClass"), {{"Mat", p}}).toInt(), 3);
    // The lines of the class he left follow him; the old line of 1.م.1 stays.
    EXPECT_EQ(lines(of(p, 1, 3)), 2);
    EXPECT_EQ(lines(of(p, 1, 2)), 0);
    EXPECT_EQ(lines(of(p, 1, 1)), 1);
    EXPECT_EQ(school.value(u("Notes"), u("NumClass"), {{"Mat", p}}).toInt(), 3);
    EXPECT_EQ(school.value(u("Notes"), u("Nom"), {{"Mat", p}}).toString(), u("سعدي كريم"));
    // Same level: absences and health record keep theirs; a sanction of another level takes
    // the pupil's, as on any move.
    EXPECT_EQ(school.count(u("Abs"), {{"Mat", p}, {"Niv", 1}}), 2);
    EXPECT_EQ(school.value(u("Sante"), u("Niv"), {{"Mat", p}}).toInt(), 1);
    EXPECT_EQ(school.count(u("Diciplin"), {{"Mat", p}, {"Niv", 1}}), 2);
    // The other pupil of the class is untouched.
    EXPECT_EQ(lines(of(q, 1, 2)), 2);
    EXPECT_EQ(school.value(u("Notes"), u("NumClass"), {{"Mat", q}}).toInt(), 2);
}

TEST_F(PupilMoveTest, ToAnotherLevel)
{
    editPupil(p, 1, 2);
    Data1->eleves.field(u("Niv")).setAsInteger(2);
    Data1->eleves.field(u("NumClass")).setAsInteger(1);
    Data1->eleves.post();

    EXPECT_EQ(lines(of(p, 2, 1)), 2);
    EXPECT_EQ(lines(of(p, 1, 1)), 1);
    EXPECT_EQ(school.value(u("Notes"), u("Niv"), {{"Mat", p}}).toInt(), 2);
    EXPECT_EQ(school.count(u("Abs"), {{"Mat", p}, {"Niv", 2}}), 2);
    EXPECT_EQ(school.value(u("Sante"), u("Niv"), {{"Mat", p}}).toInt(), 2);
    EXPECT_EQ(school.count(u("Diciplin"), {{"Mat", p}, {"Niv", 2}}), 2);
    EXPECT_EQ(lines(of(q, 1, 2)), 2);
}

TEST_F(PupilMoveTest, EditingTheAddressMovesNothing)
{
    const QStringList before = snapshot();
    editPupil(p, 1, 2);
    Data1->eleves.field(u("Adresse")).setAsString(u("حي النصر"));
    Data1->eleves.post();
    QStringList expected = before;
    const qsizetype pupilRow = expected.lastIndexOf(p + u("|1|2|"));
    ASSERT_GE(pupilRow, 0);
    expected[pupilRow] = p + u("|1|2|حي النصر");
    EXPECT_EQ(snapshot(), expected);
    // The results sheet's name is not refreshed either.
    EXPECT_EQ(school.value(u("Notes"), u("Nom"), {{"Mat", p}}).toString(), u("x"));
}

TEST_F(PupilMoveTest, FailureHalfWayLeavesNothingMoved)
{
    // A level-2 health record of the same year already exists: carrying the level-1 one over
    // fails after the grade lines, the results sheet and the absences were moved.
    school.insert(u("Sante"), {{"Mat", p}, {"Niv", 2}, {"Annee", school.yearLabel()}});
    const QStringList before = snapshot();

    editPupil(p, 1, 2);
    Data1->eleves.field(u("Niv")).setAsInteger(2);
    Data1->eleves.field(u("NumClass")).setAsInteger(1);
    EXPECT_THROW(Data1->eleves.post(), db::Error);

    EXPECT_EQ(snapshot(), before);
    // The record is still being edited with what was typed; giving up leaves all as it was.
    EXPECT_EQ(Data1->eleves.state(), db::State::Edit);
    EXPECT_EQ(Data1->eleves.field(u("Niv")).asInteger(), 2);
    Data1->eleves.cancel();
    EXPECT_EQ(snapshot(), before);

    // Once the clash is gone the same move goes through whole.
    school.database().execSql(u("delete from Sante where Niv = 2"));
    editPupil(p, 1, 2);
    Data1->eleves.field(u("Niv")).setAsInteger(2);
    Data1->eleves.field(u("NumClass")).setAsInteger(1);
    Data1->eleves.post();
    EXPECT_EQ(lines(of(p, 2, 1)), 2);
    EXPECT_EQ(school.value(u("Sante"), u("Niv"), {{"Mat", p}}).toInt(), 2);
    EXPECT_EQ(school.value(u("Eleves"), u("Niv"), {{"Mat", p}}).toInt(), 2);
}

TEST_F(PupilMoveTest, ANewPupilCarriesNothing)
{
    // The last edit saved level 1, class 2; a new pupil of another class has nothing to carry.
    editPupil(p, 1, 2);
    Data1->eleves.cancel();
    const QStringList before = snapshot();
    ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {1, 3}));
    Data1->eleves.append();
    Data1->eleves.field(u("Mat")).setAsString(u("23/0099"));
    Data1->eleves.post();
    EXPECT_EQ(school.value(u("Eleves"), u("NumClass"), {{"Mat", u("23/0099")}}).toInt(), 3);
    QStringList after = snapshot();
    after.removeIf([](const QString &row) { return row.startsWith(u("23/0099")); });
    EXPECT_EQ(after, before);
}
