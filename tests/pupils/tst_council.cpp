// The disciplinary council: its table made when missing, the members of the council, the
// pupil's terms shown only when examined, and the two-page statement.
#include "data/Data1.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/ConsDecip1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

class CouncilTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 1);
        school->addClass(1, 1);
        mat = school->addPupil({{"Nom", u("بوزيد")}, {"Prenom", u("كريم")}});
        school->addResultsSheet(mat, {{"M1", 12.5}, {"N_Ijaza1", 3}});
        school->insert(u("Diciplin"), {{"Mat", mat}, {"Niv", 1}, {"NomPunis", u("إنذار كتابي")},
                                       {"Cose", u("شغب")}});
        // Teachers of the class: subjects 41, 51 and 110 are not members.
        for (int subject : {40, 110, 10, 41, 51}) {
            const int teacher = school->addStaff({{"Nom", u("أستاذ%1").arg(subject)},
                                                  {"Prenom", u("م")}});
            school->insert(u("Affect"), {{"NumProf", teacher}, {"Niv", 1}, {"NumClass", 1},
                                         {"NumMat", subject}, {"Order", 0}, {"Groupe", 0}});
        }
    }
    void record(const QDate &date, const char *facts)
    {
        school->insert(u("ConsDecip"), {{"Cdate", date}, {"Mat", mat}, {"Niv", 1},
                                        {"Numclass", 1}, {"Obs1", u(facts)}});
    }
    QString mat;
};

TEST_F(CouncilTest, MembersAreTheClassTeachersButThreeSubjects)
{
    record(QDate(2024, 11, 4), "وقائع");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Main1->Desactive();
    TConsDecip1 window;
    QList<int> subjects;
    QStringList captions;
    for (window.Query1.first(); !window.Query1.eof(); window.Query1.next()) {
        subjects << int(window.Query1.field(u("nummat")).asInteger());
        captions << window.Query1.field(u("mats")).asString();
    }
    EXPECT_EQ(subjects, (QList<int>{10, 40}));
    EXPECT_TRUE(captions.value(0).startsWith(u("أستاذ مادة  ال")));
    EXPECT_EQ(window.Query1.field(u("pers")).asString().left(12), u("السيد(ة) :  "));
}

// Terms: the first examined, the others blank in the window and "لم يمتحن بعد" on the
// statement; two records of the pupil give two sections on each page; closing gives the
// pupil's records back their link.
TEST_F(CouncilTest, StatementOfTwoRecords)
{
    record(QDate(2024, 11, 4), "الوقائع الأولى");
    record(QDate(2024, 12, 2), "الوقائع الثانية");
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Main1->Desactive();
    const QString notesLink = Data1->Notes.masterFields();
    {
        TConsDecip1 window;
        EXPECT_EQ(window.Moy[0]->text(), u("12.50"));
        EXPECT_FALSE(window.Ijaza[0]->text().isEmpty());
        EXPECT_TRUE(window.Moy[1]->text().isEmpty());
        EXPECT_TRUE(window.Ijaza[2]->text().isEmpty());
        EXPECT_EQ(window.ConsDecip.field(u("Punis")).asString(), u("إنذار كتابي"));

        ui::ScriptedInteraction script;
        script.answerPreview();
        window.SCButton1->click();
        ASSERT_EQ(script.requests().size(), 1);
        const QList<QStringList> pages = script.requests().at(0).pages;
        ASSERT_EQ(pages.size(), 4);
        const QString first = pages.at(0).join(u("|"));
        EXPECT_TRUE(first.contains(u("الوقائع الأولى")));
        EXPECT_TRUE(first.contains(u("بوزيد")));
        EXPECT_TRUE(first.contains(u("12.50")));
        EXPECT_EQ(first.count(u("لم يمتحن بعد")), 2);
        EXPECT_TRUE(pages.at(1).join(u("|")).contains(u("الوقائع الثانية")));
        const QString members = pages.at(2).join(u("|"));
        EXPECT_TRUE(members.contains(u("أستاذ10")));
        EXPECT_FALSE(members.contains(u("أستاذ41")));
        EXPECT_TRUE(members.contains(u("رئيس جمعية أولياء التلاميذ")));
        EXPECT_FALSE(window.ConsDecip.isFiltered());
    }
    EXPECT_EQ(Data1->Notes.masterFields(), notesLink);
    EXPECT_NE(Data1->Notes.masterSource(), nullptr);
}

TEST_F(CouncilTest, TableMadeWhenMissingAndCommandWired)
{
    EXPECT_TRUE(shell::isWired(u("Scol11Click")));
    school->database().execSql(u("DROP TABLE ConsDecip"));
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    Main1->Desactive();
    TConsDecip1 window;
    EXPECT_TRUE(Data1->Data.tableExists(u("ConsDecip")));
    EXPECT_TRUE(window.ConsDecip.isEmpty());
}

} // namespace
