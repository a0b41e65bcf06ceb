// The three timetable views of the data module over slots written as the outside timetable
// program writes them.
#include "tests/data/tst_data1_fixture.h"
#include "tests/support/school/School.h"

#include "platform/db/Error.h"

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

class TimetableViewsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        first = school.addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
        second = school.addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}});
        school.addClass(1, 3);
        school.insert(u("Salles"), {{"Numsall", u("12")}});
        school.insert(u("Salles"), {{"Numsall", u("14")}});
        // Sunday, first hour: group 2 of 1.م.3 shared by two teachers in two rooms.
        school.insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 3}, {"GROUPE", 2}, {"Num", 21},
                                  {"J", 2}, {"H", 1}, {"ProfMat", first}, {"NumMat", 10},
                                  {"NumSall", u("12")}, {"GProfMat", second}, {"GNumMat", 60},
                                  {"GNumSall", u("14")}, {"Tp", 0}, {"G", 0}});
        // Sunday, second hour: the whole class in English.
        school.insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 3}, {"GROUPE", 0}, {"Num", 22},
                                  {"J", 2}, {"H", 2}, {"ProfMat", first}, {"NumMat", 70},
                                  {"NumSall", u("12")}, {"Tp", 0}, {"G", 0}});
        // Sunday's extra hour H10: a catch-up session shared by two classes, outside any one.
        school.insert(u("XTmp"), {{"Niv", 0}, {"Numclass", 0}, {"GROUPE", 0}, {"Num", 201},
                                  {"J", 2}, {"ProfMat", first}, {"NumMat", 41},
                                  {"NumSall", u("14")}, {"Tp", 1}, {"G", 1},
                                  {"Class123", u("1.م.3+1.م.4")}});

        createData1();
        Data1->Data.setFolder(school.dataFolder());
        Data1->Data.open();
        for (db::Dataset *d : std::initializer_list<db::Dataset *>{
                 &Data1->Pers, &Data1->Matieres2, &Data1->classes3, &Data1->Personnels,
                 &Data1->salles, &Data1->XTmp1, &Data1->XTmp2, &Data1->XTmp3}) {
            d->open();
        }
    }
    void TearDown() override { destroyData1(); }

    static QString text(db::Dataset &view, const char *field)
    {
        return view.field(u(field)).asString();
    }

    testsupport::School school;
    int first = 0;
    int second = 0;
};

} // namespace

TEST_F(TimetableViewsTest, ClassView)
{
    db::Table &view = Data1->XTmp1;
    ASSERT_TRUE(Data1->classes3.locate(u("Niv;Numclass"), {1, 3}));
    view.setFilter(u("Num=21"));
    ASSERT_EQ(view.recordCount(), 1);
    EXPECT_EQ(text(view, "Class"), u("1.م.3.ب"));
    EXPECT_EQ(text(view, "Matiere"), u("رياضيا/فرنسية"));
    // Two teachers: the short forms of their names.
    EXPECT_EQ(text(view, "Prof"), u("بن علي أ/زيدان م"));
    EXPECT_EQ(text(view, "Salle"), u("12/14"));
    EXPECT_EQ(text(view, "Matiere2"), u("الرياضيات"));

    view.setFilter(u("Num=22"));
    ASSERT_EQ(view.recordCount(), 1);
    EXPECT_EQ(text(view, "Class"), u("1.م.3"));
    EXPECT_EQ(text(view, "Matiere"), u("لغة إنجليزبة"));
    EXPECT_EQ(text(view, "Prof"), u("بن علي أحمد"));
    EXPECT_EQ(text(view, "Salle"), u("12"));

    // A day filter: the class's two slots of Sunday; the extra hour belongs to no class.
    view.setFilter(u("J=2"));
    EXPECT_EQ(view.recordCount(), 2);
    // A free slot is an empty view.
    view.setFilter(u("Num=31"));
    EXPECT_TRUE(view.isEmpty());
}

TEST_F(TimetableViewsTest, TeacherView)
{
    db::Table &view = Data1->XTmp2;
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), first));
    view.setFilter(QString());
    EXPECT_EQ(view.recordCount(), 3);

    view.setFilter(u("Num=21"));
    EXPECT_EQ(text(view, "Class"), u("1.م.3.ب"));
    EXPECT_EQ(text(view, "Matiere"), u("الرياضيات"));
    EXPECT_EQ(text(view, "Prof"), u("بن علي أحمد"));

    // The extra hour H10 of Sunday is found by its code, 100 x 2 + 1.
    view.setFilter(u("Num=201"));
    ASSERT_EQ(view.recordCount(), 1);
    EXPECT_EQ(text(view, "Class"), u("1.م.3+1.م.4"));
    EXPECT_EQ(text(view, "Matiere"), u("تربية إسلامية"));

    // The second occupant of a slot does not see it in his own timetable.
    view.setFilter(QString());
    ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), second));
    EXPECT_TRUE(view.isEmpty());
}

TEST_F(TimetableViewsTest, RoomView)
{
    db::Table &view = Data1->XTmp3;
    ASSERT_TRUE(Data1->salles.locate(u("Numsall"), u("12")));
    view.setFilter(u("Num=21"));
    ASSERT_EQ(view.recordCount(), 1);
    EXPECT_EQ(text(view, "Class"), u("1.م.3.ب"));
    EXPECT_EQ(text(view, "Matiere"), u("رياضيا-فرنسية"));
    // Family names in the room view.
    EXPECT_EQ(text(view, "Prof"), u("بن علي-زيدان"));
    EXPECT_EQ(text(view, "Mat1"), u("رياضيا"));
    EXPECT_EQ(text(view, "Mat2"), u("فرنسية"));

    // Room 14: only the slot whose first room it is, the catch-up hour.
    view.setFilter(QString());
    ASSERT_TRUE(Data1->salles.locate(u("Numsall"), u("14")));
    ASSERT_EQ(view.recordCount(), 1);
    EXPECT_EQ(text(view, "Matiere"), u("إستدراك"));
    EXPECT_EQ(text(view, "Class"), QString());
}

TEST_F(TimetableViewsTest, PlaceholderSubjectIsRefused)
{
    db::Table &view = Data1->XTmp1;
    ASSERT_TRUE(Data1->classes3.locate(u("Niv;Numclass"), {1, 3}));
    view.setFilter(u("Num=22"));
    view.edit();
    try {
        view.field(u("NumMat")).setAsInteger(999);
        FAIL() << "subject 999 was taken";
    } catch (const db::Error &e) {
        EXPECT_EQ(e.message(), u("Valeure Incorrecte"));
    }
    view.field(u("NumMat")).setAsInteger(60);
    view.post();
    EXPECT_EQ(school.value(u("XTmp"), u("NumMat"), {{"Num", 22}}).toInt(), 60);
    EXPECT_EQ(text(view, "Matiere"), u("لغة فرنسية"));
}

// Looked-up names come cut to the widths the timetable sheets give them.
TEST_F(TimetableViewsTest, LongNamesAreCut)
{
    const QString nom = u("عبد الرحمن بن عبد الله"); // 22 letters
    const QString prenom = u("محمد الأمين");
    const int teacher = school.addStaff({{"Nom", nom}, {"Prenom", prenom}});
    // Monday, first hour: the whole class with the long-named teacher alone...
    school.insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 3}, {"GROUPE", 0}, {"Num", 31},
                              {"J", 3}, {"H", 1}, {"ProfMat", teacher}, {"NumMat", 20},
                              {"NumSall", u("12")}, {"Tp", 0}, {"G", 0}});
    // ...and the second hour shared with another teacher.
    school.insert(u("XTmp"), {{"Niv", 1}, {"Numclass", 3}, {"GROUPE", 1}, {"Num", 32},
                              {"J", 3}, {"H", 2}, {"ProfMat", teacher}, {"NumMat", 20},
                              {"NumSall", u("12")}, {"GProfMat", second}, {"GNumMat", 30},
                              {"GNumSall", u("14")}, {"Tp", 0}, {"G", 0}});
    for (db::Dataset *d : std::initializer_list<db::Dataset *>{&Data1->Pers, &Data1->XTmp1,
                                                               &Data1->XTmp3}) {
        d->refresh();
    }
    const QString full = nom + u(" ") + prenom;
    const QString shortForm = nom + u(" ") + prenom.left(1);

    db::Table &byClass = Data1->XTmp1;
    ASSERT_TRUE(Data1->classes3.locate(u("Niv;Numclass"), {1, 3}));
    byClass.setFilter(u("Num=31"));
    ASSERT_EQ(byClass.recordCount(), 1);
    EXPECT_EQ(text(byClass, "Prof2"), full);
    EXPECT_EQ(text(byClass, "NomPrenomProf"), full.left(20));
    EXPECT_EQ(text(byClass, "Prof"), full.left(20));
    byClass.setFilter(u("Num=32"));
    ASSERT_EQ(byClass.recordCount(), 1);
    EXPECT_EQ(text(byClass, "Prof"), shortForm.left(20) + u("/زيدان م"));

    db::Table &byRoom = Data1->XTmp3;
    ASSERT_TRUE(Data1->salles.locate(u("Numsall"), u("12")));
    byRoom.setFilter(u("Num=31"));
    ASSERT_EQ(byRoom.recordCount(), 1);
    EXPECT_EQ(text(byRoom, "NomProf"), nom.left(20));
    EXPECT_EQ(text(byRoom, "Prof"), full.left(20));
    byRoom.setFilter(u("Num=32"));
    ASSERT_EQ(byRoom.recordCount(), 1);
    EXPECT_EQ(text(byRoom, "Prof"), nom.left(20) + u("-زيدان"));
}
