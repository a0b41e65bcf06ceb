// Levels creating and deleting their classes, the head-teacher mark and the totals of the
// teaching structure.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

#include "platform/db/Error.h"

namespace {

// Decodes a literal as UTF-8, so the Arabic texts expected below compare as QStrings with what the
// data module returns.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Runs the data module on the folder of a School made for each test. Tests put their rows in
// through `school`, work on the datasets of Data1, and check the stored rows through
// `school.database()` or its helpers, so a dataset showing the right thing is not taken as proof
// that it was written.
class StructureRulesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The module must exist before its database can be given a folder, and the folder must be
        // set before the open. `school` is a member, so it is already built when SetUp runs.
        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
    }
    // Runs before the member `school` is destroyed, so the module is gone before the object that
    // supplied its folder.
    void TearDown() override { destroyData1(); }

    // Opens the sets in the order listed. Tests insert their rows first, so the sets find them on
    // opening.
    void open(std::initializer_list<db::Dataset *> datasets)
    {
        for (db::Dataset *d : datasets)
            d->open();
    }
    // Class numbers of a level in the table, "2" or "2/1" for a group row.
    QStringList classRows(int niv)
    {
        db::Database &d = school.database();
        QStringList rows;
        db::Query q(&d);
        // The order puts a class's own row ahead of its group rows, so the expected lists can be
        // compared element by element.
        q.setSql(u("select NumClass, Groupe from Classes where Niv = :n "
                   "order by NumClass, Groupe"));
        q.setParam(u("n"), niv);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QString row = q.field(u("NumClass")).asString();
            if (q.field(u("Groupe")).asInteger() > 0)
                row += u("/") + q.field(u("Groupe")).asString();
            rows << row;
        }
        return rows;
    }
    // Changes a level's class count through the Divs dataset, because the class rows are made and
    // deleted as a result of this post; a plain SQL update would bypass the dataset. It returns
    // void because ASSERT_TRUE needs that, and a failed locate ends only this helper, not the
    // calling test.
    void setDiv(int niv, int div)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        Data1->Divs.edit();
        Data1->Divs.field(u("Div")).setAsInteger(div);
        Data1->Divs.post();
    }

    testsupport::School school;
};

} // namespace

TEST_F(StructureRulesTest, LevelCountCreatesAndDeletesClasses)
{
    school.addLevel(2, 3);
    for (int c = 1; c <= 3; ++c)
        school.addClass(2, c);
    open({&Data1->Divs, &Data1->classes});

    setDiv(2, 5);
    EXPECT_EQ(classRows(2), (QStringList{u("1"), u("2"), u("3"), u("4"), u("5")}));
    // The new rows carry the level; the cursor shows them.
    EXPECT_EQ(Data1->classes.recordCount(), 5);
    EXPECT_EQ(school.count(u("Classes"), {{"Niv", 2}, {"Numclass", 5}}), 1);

    // Going back from 5 to 3 deletes classes 4 and 5, both in the table and in the cursor that is
    // already open.
    setDiv(2, 3);
    EXPECT_EQ(classRows(2), (QStringList{u("1"), u("2"), u("3")}));
    EXPECT_EQ(Data1->classes.recordCount(), 3);
    // Other levels are untouched.
    EXPECT_EQ(classRows(1), QStringList());
}

// Three rows exist and the new count is also 3, so comparing the number of rows would change
// nothing. The class numbers decide: 3 is missing and is added, 5 is above the count and goes.
TEST_F(StructureRulesTest, MissingClassesFilledAndStrayOnesRemoved)
{
    school.addLevel(1, 2);
    for (int c : {1, 2, 5})
        school.addClass(1, c);
    open({&Data1->Divs, &Data1->classes});
    setDiv(1, 3);
    EXPECT_EQ(classRows(1), (QStringList{u("1"), u("2"), u("3")}));
}

// Level 3 has four rows for a count of 2, since the two group rows share number 2 with their
// class. Deletion has to go by NumClass, not by how many rows there are; otherwise posting the
// unchanged count would remove the groups.
TEST_F(StructureRulesTest, GroupRowsOfTheLastClassStay)
{
    school.addLevel(3, 2);
    school.addClass(3, 1);
    school.addClass(3, 2);
    school.insert(u("Classes"), {{"Niv", 3}, {"Numclass", 2}, {"Groupe", 1}});
    school.insert(u("Classes"), {{"Niv", 3}, {"Numclass", 2}, {"Groupe", 2}});
    open({&Data1->Divs, &Data1->classes});
    setDiv(3, 2);
    EXPECT_EQ(classRows(3), (QStringList{u("1"), u("2"), u("2/1"), u("2/2")}));
}

// Fewer classes delete the classes above the count, those that hold pupils too, so that the
// level's count and its classes agree; the pupils and assignments keep their class numbers,
// and a class made again finds them.
TEST_F(StructureRulesTest, FewerClassesDeleteTheClassesAboveTheCount)
{
    school.addLevel(2, 5);
    for (int c = 1; c <= 5; ++c)
        school.addClass(2, c);
    // The pupil and the assignment are put in class 4, one of the two classes that a count of 3
    // deletes.
    const QString mat = school.addPupil({{"Niv", 2}, {"NumClass", 4}});
    school.insert(u("Affect"), {{"NumProf", 1}, {"Niv", 2}, {"NumClass", 4}, {"NumMat", 10}});
    open({&Data1->Divs, &Data1->classes});
    setDiv(2, 3);
    EXPECT_EQ(classRows(2), (QStringList{u("1"), u("2"), u("3")}));
    EXPECT_EQ(Data1->classes.recordCount(), 3);
    EXPECT_EQ(school.value(u("Eleves"), u("NumClass"), {{"Mat", mat}}).toInt(), 4);
    EXPECT_EQ(school.count(u("Affect"), {{"Niv", 2}, {"NumClass", 4}}), 1);

    // Only class 4 is made again, as 5 is still above the count. The pupil's stored number was
    // never altered, so it matches the new row without any repair.
    setDiv(2, 4);
    EXPECT_EQ(classRows(2), (QStringList{u("1"), u("2"), u("3"), u("4")}));
    EXPECT_EQ(school.value(u("Eleves"), u("NumClass"), {{"Mat", mat}}).toInt(), 4);
}

TEST_F(StructureRulesTest, DeletingALevelDeletesItsClassesOnly)
{
    school.addLevel(4, 2);
    school.addClass(4, 1);
    school.addClass(4, 2);
    // This class has the same number as one of level 4, so it survives only if the deletion
    // matches the level too.
    school.addClass(3, 1);
    const QString mat = school.addPupil({{"Niv", 4}, {"NumClass", 2}});
    open({&Data1->Divs, &Data1->classes});
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 4));
    Data1->Divs.remove();
    EXPECT_EQ(classRows(4), QStringList());
    EXPECT_EQ(classRows(3), QStringList{u("1")});
    EXPECT_EQ(school.count(u("Divs"), {{"Niv", 4}}), 0);
    // The pupil keeps his old class number.
    EXPECT_EQ(school.value(u("Eleves"), u("NumClass"), {{"Mat", mat}}).toInt(), 2);
}

// Query3 sums the counts of the levels: 2 + 3 = 5, then 4 + 3 = 7 once level 1 is posted. The test
// does not reopen it.
TEST_F(StructureRulesTest, SchoolClassCountFollowsTheLevels)
{
    school.addLevel(1, 2);
    school.addLevel(2, 3);
    open({&Data1->Divs, &Data1->classes, &Data1->Query3});
    EXPECT_EQ(Data1->Query3.field(u("div")).asInteger(), 5);
    setDiv(1, 4);
    // Reopened on the change of the levels.
    EXPECT_EQ(Data1->Query3.field(u("div")).asInteger(), 7);
}

TEST_F(StructureRulesTest, HeadTeacherIsMarkedAtOnce)
{
    const int teacher = school.addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
    // A second teacher shows that the mark lands on the chosen one alone.
    const int other = school.addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}});
    school.addLevel(1, 1);
    school.addClass(1, 1);
    open({&Data1->Divs, &Data1->classes, &Data1->Personnels});
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
    Data1->classes.edit();
    // Setting the field is enough to write to the teacher's row; there is no post, which is why
    // the class must still be in Edit afterwards.
    Data1->classes.field(u("prof")).setAsInteger(teacher);
    // Without saving the class.
    EXPECT_EQ(Data1->classes.state(), db::State::Edit);
    EXPECT_TRUE(school.value(u("personns"), u("Respclass"), {{"Mat", teacher}}).toBool());
    EXPECT_EQ(school.value(u("personns"), u("Postcal"), {{"Mat", teacher}}).toString(),
              u("أ.ر"));
    EXPECT_FALSE(school.value(u("personns"), u("Respclass"), {{"Mat", other}}).toBool());
    // An unknown code changes nobody.
    Data1->classes.field(u("prof")).setAsInteger(9999);
    EXPECT_FALSE(school.value(u("personns"), u("Respclass"), {{"Mat", other}}).toBool());
}

TEST_F(StructureRulesTest, ClassAndLevelTotals)
{
    school.addLevel(1, 1, {{"TG", 10}, {"TF", 12}, {"RG", 2}, {"PF", 3}});
    school.addClass(1, 1, {{"NgI", 1}, {"NgDI", 2}, {"NgE", 3}, {"NfI", 4}, {"NfDI", 5},
                           {"NfE", 6}, {"FrG", 7}, {"FrF", 8}, {"A11g", 3}, {"A11f", 4},
                           {"Maxg", 1}});
    const QString chef = school.addPupil({{"Nom", u("سعدي")}, {"Prenom", u("كريم")}});
    // Chef holds the pupil's Mat. The update has no condition because the table has just one
    // class, and it runs before the datasets open so that they read the value.
    school.database().execSql(u("update Classes set Chef = :m"), {{u("m"), chef}});
    open({&Data1->ElevesTous, &Data1->Divs, &Data1->classes, &Data1->Classes2,
          &Data1->classes3, &Data1->Divs2});
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 1));
    // TT is 10 + 12. RT and PT have only one of their two parts filled in, and the unset part
    // counts as 0.
    EXPECT_EQ(Data1->Divs.field(u("TT")).asInteger(), 22);
    EXPECT_EQ(Data1->Divs.field(u("RT")).asInteger(), 2);
    EXPECT_EQ(Data1->Divs.field(u("PT")).asInteger(), 3);
    EXPECT_EQ(Data1->Divs.field(u("DT")).asInteger(), 0);

    db::Table &c = Data1->classes;
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(c.field(u("Class")).asString(), u("1.م.1"));
    // All six boarding figures: 1 + 2 + 3 + 4 + 5 + 6 = 21. TotalF below takes the Nf ones, 4 + 5
    // + 6 = 15, and Totalg the Ng ones, 1 + 2 + 3 = 6.
    EXPECT_EQ(c.field(u("TOTAL")).asInteger(), 21);
    EXPECT_EQ(c.field(u("ts1")).asInteger(), 9);  // day pupils 3 + 6
    EXPECT_EQ(c.field(u("ts2")).asInteger(), 7);  // half-boarders 2 + 5
    EXPECT_EQ(c.field(u("ts3")).asInteger(), 5);  // boarders 1 + 4
    EXPECT_EQ(c.field(u("TotalF")).asInteger(), 15);
    EXPECT_EQ(c.field(u("Totalg")).asInteger(), 6);
    EXPECT_EQ(c.field(u("ChefClass")).asString(), u("سعدي  كريم"));

    // Classes2 is read without a locate of its own once Divs2 stands on level 1; its TotalFr is
    // FrG 7 + FrF 8 = 15.
    ASSERT_TRUE(Data1->Divs2.locate(u("Niv"), 1));
    EXPECT_EQ(Data1->Classes2.field(u("TotalFr")).asInteger(), 15);
    ASSERT_TRUE(Data1->classes3.locate(u("Niv;Numclass"), {1, 1}));
    // A11 is 3 + 4 = 7. Totalg here is A11g 3 + Maxg 1 = 4, unlike the field of the same name in
    // `classes`, and Total2 adds A11f: 4 + 4 = 8. A10 was given no figures and stays null rather
    // than 0.
    EXPECT_EQ(Data1->classes3.field(u("A11")).asInteger(), 7);
    EXPECT_EQ(Data1->classes3.field(u("Totalg")).asInteger(), 4);
    EXPECT_EQ(Data1->classes3.field(u("Total2")).asInteger(), 8);
    EXPECT_TRUE(Data1->classes3.field(u("A10")).isNull());
}

TEST_F(StructureRulesTest, AssignmentTextsAndPupilCounts)
{
    const int teacher = school.addStaff();
    school.addClass(3, 2);
    school.addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 1}});
    school.addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 2}});
    school.addPupil({{"Niv", 3}, {"NumClass", 2}, {"Groupe", 2}});
    school.insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 3}, {"NumClass", 2},
                                {"NumMat", 10}, {"Order", 1}, {"Groupe", 1}});
    // Level 2000 with class 0 is a duty, not a class: its text is a fixed word instead of a class
    // label.
    school.insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 2000}, {"NumClass", 0},
                                {"NumMat", 10}, {"Order", 1}, {"Groupe", 0}});
    open({&Data1->matieres, &Data1->Query200, &Data1->ClassCount, &Data1->affects});
    ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), 10));
    ASSERT_TRUE(Data1->Query200.locate(u("mat"), teacher));
    db::Table &a = Data1->affects;
    ASSERT_EQ(a.recordCount(), 2);
    ASSERT_TRUE(a.locate(u("Niv"), 3));
    // Group 1 of 3.م.2, counted with the whole class.
    EXPECT_EQ(a.field(u("Class")).asString(), u("3.م.2.أ"));
    // One pupil is in group 1 and two are in group 2; the assignment is for group 1 but shows 1 +
    // 2 = 3.
    EXPECT_EQ(a.field(u("Nombre")).asInteger(), 3);
    ASSERT_TRUE(a.locate(u("Niv"), 2000));
    EXPECT_EQ(a.field(u("Class")).asString(), u("دعـــم"));

    // The class's own teachers: the group row, never the duty.
    open({&Data1->Divs, &Data1->classes, &Data1->affectsCEM});
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 3));
    ASSERT_TRUE(Data1->classes.locate(u("Niv;NumClass"), {3, 2}));
    ASSERT_EQ(Data1->affectsCEM.recordCount(), 1);
    EXPECT_EQ(Data1->affectsCEM.field(u("Class")).asString(), u("3.م.2.أ"));
}

TEST_F(StructureRulesTest, SubjectServiceAndTotals)
{
    school.addSubject(10, 2, {{"Hdut", 18}, {"R_nombre", 2}, {"R_autre", 1}, {"SMaxDu", 20},
                              {"SReduc", 4}});
    open({&Data1->matieres, &Data1->Query1});
    ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), 10));
    // R_total is 2 + 1 = 3 and MaxNet is 18 - 3 = 15; SMaxNet is 20 - 4 = 16.
    EXPECT_EQ(Data1->matieres.field(u("R_total")).asFloat(), 3);
    EXPECT_EQ(Data1->matieres.field(u("MaxNet")).asFloat(), 15);
    EXPECT_EQ(Data1->matieres.field(u("SMaxNet")).asFloat(), 16);

    // Query1 totals the whole subjects table, which holds other subjects too, so only the
    // difference is checked: 18 to 20 adds 2.
    const double before = Data1->Query1.field(u("Hdut")).asFloat();
    Data1->matieres.edit();
    Data1->matieres.field(u("Hdut")).setAsFloat(20);
    Data1->matieres.post();
    EXPECT_EQ(Data1->Query1.field(u("Hdut")).asFloat(), before + 2);
}

// The open total goes from 1 to 1 + 2 = 3 when the new post is saved, with no reopening by the
// test.
TEST_F(StructureRulesTest, PostsTotalFollowsThePosts)
{
    school.insert(u("Fonc"), {{"Nom", u("مدير")}, {"Poste", 1}});
    open({&Data1->Foncs, &Data1->Query4});
    EXPECT_EQ(Data1->Query4.field(u("poste")).asInteger(), 1);
    Data1->Foncs.append();
    Data1->Foncs.field(u("Nom")).setAsString(u("مقتصد"));
    Data1->Foncs.field(u("Poste")).setAsInteger(2);
    Data1->Foncs.post();
    EXPECT_EQ(Data1->Query4.field(u("poste")).asInteger(), 3);
}

TEST_F(StructureRulesTest, EstablishmentTotals)
{
    school.insert(u("Etablis"), {{"Nom", u("ابتدائية")}, {"A0", 1}, {"A1", 2}, {"A62", 3},
                                 {"Ara", 4}, {"Fra", 2}, {"G0", 1}, {"G6", 2}, {"E0F", 10},
                                 {"E0G", 11}, {"E6F", 5}});
    open({&Data1->Etablis});
    db::Table &e = Data1->Etablis;
    // ts1 is A0 1 + A1 2 + A62 3, and Ts2 is Ara 4 + Fra 2; both happen to give 6. ET is ETF 10 +
    // 5 plus ETG 11, and figures left out count as 0.
    EXPECT_EQ(e.field(u("ts1")).asInteger(), 6);
    EXPECT_EQ(e.field(u("Ts2")).asInteger(), 6);
    EXPECT_EQ(e.field(u("GT")).asInteger(), 3);
    EXPECT_EQ(e.field(u("E0")).asInteger(), 21);
    EXPECT_EQ(e.field(u("ETF")).asInteger(), 15);
    EXPECT_EQ(e.field(u("ETG")).asInteger(), 11);
    EXPECT_EQ(e.field(u("ET")).asInteger(), 26);
}

TEST_F(StructureRulesTest, RoomCapacityReadsInPupils)
{
    school.insert(u("Salles"), {{"Numsall", u("12")}, {"Capas", 36}});
    school.insert(u("Salles"), {{"Numsall", u("14")}, {"Capas", 8}});
    school.insert(u("Salles"), {{"Numsall", u("16")}});
    open({&Data1->salles});
    // Only the displayed text is formatted: 8 is padded to two digits, and a room with no capacity
    // shows nothing rather than a zero.
    const struct
    {
        const char *room;
        const char *shown;
    } cases[] = {{"12", "36 تلميذ"}, {"14", "08 تلميذ"}, {"16", ""}};
    for (const auto &c : cases) {
        ASSERT_TRUE(Data1->salles.locate(u("Numsall"), u(c.room)));
        EXPECT_EQ(Data1->salles.field(u("Capas")).displayText(), u(c.shown)) << c.room;
    }
}
