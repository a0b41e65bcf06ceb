// The disciplinary council: its table made when missing, the members of the council, the
// pupil's terms shown only when examined, and the two-page statement.
#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbImage.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/ConsDecip1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tests/pupils/PupilsTest.h"
#include "tests/support/UserInput.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>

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

// A new council record, the window closed by «غلـــق» or its frame: what the user typed or
// picked in it is stored, nothing said; a record left as «جديد» made it goes with the window.
TEST_F(CouncilTest, ClosingStoresARecordTypedOrPickedAndDropsAnEmptyOne)
{
    ASSERT_EQ(login(), ui::ModalResult::Ok);
    enum class Input { None, Typed, Picked };
    for (const bool byFrame : {false, true}) {
        for (const Input input : {Input::None, Input::Typed, Input::Picked}) {
            SCOPED_TRACE(std::string(byFrame ? "frame " : "button ")
                         + std::to_string(int(input)));
            school->database().execSql(u("delete from ConsDecip"));
            ui::ScriptedInteraction script;
            script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
                auto &w = dynamic_cast<TConsDecip1 &>(dialog);
                testsupport::showActive(&w);
                auto *navigator = w.findChild<ui::DbNavigator *>();
                ASSERT_NE(navigator, nullptr);
                testsupport::click(navigator->button(ui::DbNavigator::Insert));
                ASSERT_EQ(w.ConsDecip.state(), db::State::Insert);
                if (input == Input::Typed) {
                    ui::DbMemo *facts = nullptr;
                    for (ui::DbMemo *memo : w.findChildren<ui::DbMemo *>()) {
                        if (memo->field() && memo->field()->name() == u("Obs1"))
                            facts = memo;
                    }
                    ASSERT_NE(facts, nullptr);
                    w.PageControl1->setCurrentIndex(0);
                    testsupport::click(facts);
                    ASSERT_EQ(testsupport::focused(), facts);
                    testsupport::type(u("شجار"));
                } else if (input == Input::Picked) {
                    // Chosen as the user does: the list opened by a click, a level taken
                    // with the keys.
                    ASSERT_GT(w.Niveau->count(), 0);
                    w.PageControl1->setCurrentIndex(0);
                    testsupport::click(w.Niveau);
                    testsupport::key(Qt::Key_Down);
                    testsupport::key(Qt::Key_Return);
                    EXPECT_FALSE(w.ConsDecip.field(u("Niv")).isNull());
                }
                if (byFrame)
                    w.close();
                else
                    // (no settling after: the window, freed by its close, is still
                    // the script's until it has the result)
                    QTest::mouseClick(w.SCButton2, Qt::LeftButton);
                EXPECT_FALSE(w.isVisible());
            });
            shell::mainCommands()->run(u("Scol11Click"));
            EXPECT_EQ(script.requests().size(), 1) << "something was said";
            EXPECT_EQ(school->count(u("ConsDecip")), input == Input::None ? 0 : 1);
            if (input == Input::Typed)
                EXPECT_EQ(school->value(u("ConsDecip"), u("Obs1")).toString(), u("شجار"));
            if (input == Input::Picked)
                EXPECT_FALSE(school->value(u("ConsDecip"), u("Niv")).isNull());
        }
    }
}

} // namespace
