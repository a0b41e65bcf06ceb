// The optional exam subject of the fourth-year pupils: picked pupil by pupil or set for all,
// the exam row of a subject the pupil left removed and his exam average recomputed.
#include "OrientationTest.h"

#include "data/ExamMarks.h"
#include "orientation/ElevOrio21.h"
#include "orientation/OptionalSubject.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "pupils/Rech1.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Level 4 with classes 1 and 2, level 3 with one class. Exam rows: Arabic (1) coefficient 5
// marked 12, and art (80) marked 16 without coefficient, for "24/0001" (art) and "24/0003"
// (art, class 2); "24/0002" (music) has Arabic 9 and music 18; "24/0004" is exempt with
// Arabic 14; "24/0009" (level 3, art) has an art row that no fourth-year change may touch.
class OptionalExamSubjectTest : public OrientationTest
{
protected:
    // The levels, classes, subjects and pupils are all in place before the login, so the cursors
    // the tests use start from the complete school. The pupils' codes run in the opposite order to
    // some of their names, which lets a test tell the two sort orders apart.
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(3, 1);
        school->addClass(3, 1);
        school->addLevel(4, 2);
        school->addClass(4, 1);
        school->addClass(4, 2);
        school->addSubject(80, 0, {{"NomAr", u("التربية التشكيلية")}});
        school->addSubject(90, 0, {{"NomAr", u("التربية الموسيقية")}});
        school->addSubject(110, 0, {{"NomAr", u("الإعلام الآلي")}});
        pupil(u("24/0001"), 4, 1, u("بلقاسم"), 80, {{1, 12}, {80, 16}});
        pupil(u("24/0002"), 4, 1, u("أمين"), 90, {{1, 9}, {90, 18}});
        pupil(u("24/0003"), 4, 2, u("جمال"), 80, {{1, 12}, {80, 16}});
        pupil(u("24/0004"), 4, 2, u("داود"), QVariant(), {{1, 14}});
        pupil(u("24/0009"), 3, 1, u("سليم"), 80, {{80, 15}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // An invalid optional leaves the pupil without a subject, as for "24/0004". Only subject 1
    // gets a coefficient; the others keep theirs null, so their mark counts as a bonus and not as
    // a weighted mark.
    void pupil(const QString &mat, int level, int classNumber, const QString &nom,
               const QVariant &optional, const QList<QPair<int, double>> &marks)
    {
        school->addPupil({{"Mat", mat}, {"Niv", level}, {"NumClass", classNumber},
                          {"Nom", nom}, {"Prenom", u("علي")}});
        school->addResultsSheet(mat, {{"N_DesisFinal", optional}});
        int order = 1;
        for (const auto &[subject, mark] : marks) {
            school->insert(u("BEF"), {{"Mat", mat},
                                      {"Matiere", subject},
                                      {"Order", order++},
                                      {"Note", mark},
                                      {"CoofBef", subject == 1 ? QVariant(5) : QVariant()}});
        }
        // Stored last, since the average is worked out from the exam rows just inserted. A row
        // added later by a test does not change it until something recomputes it.
        data::exam::storePupilAverage(school->database(), mat);
    }

    // The drive callback runs while the window is open, and the window closes with Cancel when it
    // returns. Checks inside it therefore see the live grids, and those after the call see what
    // remained stored. The shared cursors must come back without the window's filters, master link
    // or handler, as they outlive it.
    void run(const std::function<void(TElevOrio21 &)> &drive)
    {
        ASSERT_TRUE(shell::isWired(u("bem03Click")));
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel,
                           [&](QDialog &d) { drive(dynamic_cast<TElevOrio21 &>(d)); });
        shell::mainCommands()->run(u("bem03Click"));
        // Error boxes are looked for once the window has closed, so a failure inside it is
        // reported with its own text.
        for (const ui::Request &r : script.requests())
            EXPECT_NE(r.kind, ui::Request::Kind::Error) << r.text.toStdString();
        TData1 &d = *Data1;
        EXPECT_FALSE(d.Matieres2.isFiltered());
        EXPECT_TRUE(d.Divs2.filter().isEmpty());
        EXPECT_EQ(d.Note_Lig.masterSource(), &d.S_Notes);
        EXPECT_FALSE(d.Table1.afterPost) << "the window's handler left behind";
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the cursor
    // where it was.
    static void atClass(int numClass)
    {
        ASSERT_TRUE(Data1->Classes2.locate(u("Niv;NumClass"), QVariantList{4, numClass}));
    }
    static void atPupil(const QString &mat) { ASSERT_TRUE(Data1->Table1.locate(u("Mat"), mat)); }

    // Read from the Notes table of the school, not through the grid's cursor, so an edit that was
    // never posted does not show here.
    QVariant optional(const QString &mat)
    {
        return school->value(u("Notes"), u("N_DesisFinal"), {{"Mat", mat}});
    }
    double average(const QString &mat)
    {
        return school->value(u("Notes"), u("M_BEF"), {{"Mat", mat}}).toDouble();
    }
    int rows(const QString &mat, int subject)
    {
        return school->count(u("BEF"), {{"Mat", mat}, {"Matiere", subject}});
    }
};

TEST_F(OptionalExamSubjectTest, TheWindowOffersTheOptionalSubjectsOfTheFourthYear)
{
    // 12 and the art bonus (16 - 10) over the coefficient 5.
    ASSERT_DOUBLE_EQ(average(u("24/0001")), 13.2);
    run([&](TElevOrio21 &w) {
        EXPECT_EQ(w.windowTitle(), u("توجيهات التلاميذ"));
        EXPECT_EQ(Data1->Divs2.recordCount(), 1);
        // Row 1 of the class grid is the second class of the single division.
        EXPECT_EQ(w.DBGrid2->cellText(1, 0), u("4.م.2"));
        EXPECT_EQ(w.DBGrid3->cellText(0, 0), u("24/0001"));
        EXPECT_EQ(w.DBGrid3->cellText(0, TElevOrio21::SubjectColumn), u("التربية التشكيلية"));
        EXPECT_EQ(w.DBGrid3->cellText(1, TElevOrio21::SubjectColumn), u("التربية الموسيقية"));
        QList<QVariant> offered;
        for (const auto &item : w.DBGrid3->lookupItems(TElevOrio21::SubjectColumn))
            offered << item.second;
        EXPECT_TRUE(offered.contains(QVariant(80)));
        EXPECT_TRUE(offered.contains(QVariant(90)));
        EXPECT_TRUE(offered.contains(QVariant(110)));
        EXPECT_FALSE(offered.contains(QVariant(1)));
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
        // By code "24/0001" comes first; by name أمين sorts before بلقاسم, so the cursor must land
        // on "24/0002".
        w.RadioAlpha->click();
        EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0002"));
    });
}

// A pupil who changes subject loses the old subject's row; his average is the new one's.
TEST_F(OptionalExamSubjectTest, ChangingTheSubjectRemovesTheOldRowAndMendsTheBonus)
{
    struct Case
    {
        const char *what;
        QVariant subject;
        double average;
        int artRows;
    };
    // The order matters, because all cases change the same pupil and nothing is reset between
    // them. "art kept" needs the art row that "music" then removes, and the last case starts from
    // a pupil who has music stored but no optional row left.
    const QList<Case> cases = {
        // Same subject again: nothing removed.
        {"art kept", 80, 13.2, 1},
        // Music without a music row yet: no bonus; the next preparation adds the row.
        {"music", 90, 12, 0},
        {"exempt (reference row 0)", 0, 12, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        run([&](TElevOrio21 &w) {
            atClass(1);
            atPupil(u("24/0001"));
            w.DBGrid3->writeLookup(TElevOrio21::SubjectColumn, c.subject);
            Data1->Table1.post();
            // toInt gives 0 for a null as well as for a stored 0, so the exempt case accepts
            // either.
            EXPECT_EQ(optional(u("24/0001")).toInt(), c.subject.toInt());
            EXPECT_EQ(rows(u("24/0001"), 80), c.artRows);
            EXPECT_EQ(rows(u("24/0001"), 1), 1);
            EXPECT_DOUBLE_EQ(average(u("24/0001")), c.average);
            // The grid's cursor shows the stored average.
            EXPECT_DOUBLE_EQ(Data1->Table1.field(u("M_BEF")).asFloat(), c.average);
            // The others are untouched.
            EXPECT_EQ(rows(u("24/0003"), 80), 1);
            EXPECT_DOUBLE_EQ(average(u("24/0002")), 9 + 8.0 / 5);
        });
    }
}

// The music pupil taking art: his music row (and its bonus) goes.
TEST_F(OptionalExamSubjectTest, TheBonusComesFromTheNewSubjectOnly)
{
    // The art row is added directly, so the pupil holds two optional rows while his average still
    // counts music alone: 9 + 8 / 5 = 10.6. After the change it must be 9 + 1 / 5 = 9.2; counting
    // both bonuses would give 10.8.
    school->insert(u("BEF"), {{"Mat", u("24/0002")}, {"Matiere", 80}, {"Order", 9},
                              {"Note", 11}});
    run([&](TElevOrio21 &w) {
        atPupil(u("24/0002"));
        w.DBGrid3->writeLookup(TElevOrio21::SubjectColumn, 80);
        Data1->Table1.post();
    });
    EXPECT_EQ(rows(u("24/0002"), 90), 0);
    EXPECT_EQ(rows(u("24/0002"), 80), 1);
    EXPECT_DOUBLE_EQ(average(u("24/0002")), 9 + 1.0 / 5);
}

struct ForAll
{
    const char *what;
    // A pointer to member, because the parameters are built before any window exists; the test
    // applies it to the window it is given.
    QRadioButton *TElevOrio21::*choice;
    QVariant stored;
    int artRows; // of the fourth year
    int musicRows;
};

class OptionalSubjectForAllTest : public OptionalExamSubjectTest,
                                  public ::testing::WithParamInterface<ForAll>
{
};

// Each choice runs on a freshly built school, so the counts always start from two fourth-year art
// rows, one music row and the level-3 pupil's art row.
TEST_P(OptionalSubjectForAllTest, OneSubjectForEveryFourthYearPupil)
{
    const ForAll &c = GetParam();
    run([&](TElevOrio21 &w) {
        // Starting from class 2 makes the return to class 1 after applying visible.
        atClass(2);
        w.BtnDefault->click();
        ASSERT_TRUE(w.Panel1->isVisibleTo(&w));
        EXPECT_TRUE(w.R1->isChecked());
        (w.*c.choice)->click();
        w.BtnApply->click();
        EXPECT_FALSE(w.Panel1->isVisibleTo(&w));
        // Back to the first class, the grid showing what was stored.
        EXPECT_EQ(Data1->Classes2.field(u("NumClass")).asInteger(), 1);
        // Compared as a QVariant without toInt, which would turn the null expected for the exempt
        // choice into 0.
        EXPECT_EQ(Data1->Table1.field(u("N_DesisFinal")).value(), c.stored);
    });
    for (const char *mat : {"24/0001", "24/0002", "24/0003", "24/0004"}) {
        SCOPED_TRACE(mat);
        EXPECT_EQ(optional(u(mat)), c.stored);
    }
    // The extra row is that of "24/0009", outside the fourth year: the art choice leaves 2 + 1 = 3
    // rows, the other two leave 1.
    EXPECT_EQ(school->count(u("BEF"), {{"Matiere", 80}}), c.artRows + 1);
    EXPECT_EQ(school->count(u("BEF"), {{"Matiere", 90}}), c.musicRows);
    // The level-3 pupil keeps his.
    EXPECT_EQ(optional(u("24/0009")).toInt(), 80);
    EXPECT_EQ(rows(u("24/0009"), 80), 1);
    // A bonus goes only to a pupil who already has a row in the chosen subject. With art,
    // "24/0001" gets 12 + 6 / 5 = 13.2 and "24/0002" falls to 9; with music they get 12 and 9 + 8
    // / 5 = 10.6. "24/0004" has no optional row and stays at 14.
    const double art = c.stored.toInt() == 80 ? 1.2 : 0;
    const double music = c.stored.toInt() == 90 ? 1.6 : 0;
    EXPECT_DOUBLE_EQ(average(u("24/0001")), 12 + art);
    EXPECT_DOUBLE_EQ(average(u("24/0002")), 9 + music);
    EXPECT_DOUBLE_EQ(average(u("24/0004")), 14);
}

// The labels become part of the test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Choices, OptionalSubjectForAllTest,
                         ::testing::Values(ForAll{"art", &TElevOrio21::R1, 80, 2, 0},
                                           ForAll{"music", &TElevOrio21::R2, 90, 0, 1},
                                           ForAll{"exempt", &TElevOrio21::R3, QVariant(), 0,
                                                  0}),
                         [](const auto &info) { return std::string(info.param.what); });

// A failure stores nothing: no subject changed, no row removed.
TEST_F(OptionalExamSubjectTest, SettingForAllIsAllOrNothing)
{
    // The trigger fires only when a row is really deleted, which choosing music ensures through
    // the two art rows. ABORT undoes just the failing statement, so subjects stored earlier in the
    // same call would remain unless the whole call is rolled back.
    school->database().execSql(u("CREATE TRIGGER refuse BEFORE DELETE ON BEF"
                                 " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(orientation::optional::setForLevel(school->database(), 90), db::Error);
    EXPECT_EQ(optional(u("24/0001")).toInt(), 80);
    EXPECT_EQ(rows(u("24/0001"), 80), 1);
    EXPECT_DOUBLE_EQ(average(u("24/0001")), 13.2);
}

TEST_F(OptionalExamSubjectTest, TheQuickSearchListsTheFourthYearOnly)
{
    run([&](TElevOrio21 &w) {
        // A second script is needed for the nested search window, as the one in run holds a single
        // modal answer, used for the window already open.
        ui::ScriptedInteraction search;
        search.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
            // Four of the five pupils: "24/0009" is in level 3.
            EXPECT_EQ(Data1->ElevesTous.recordCount(), 4);
            // The chosen pupil is the one the search cursor stands on when the search closes with
            // Ok. He is in class 2, so the window has to change class as well as pupil.
            ASSERT_TRUE(Data1->ElevesTous.locate(u("Mat"), u("24/0004")));
        });
        w.SpeedButton1Click();
        EXPECT_EQ(Data1->Classes2.field(u("NumClass")).asInteger(), 2);
        EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0004"));
        EXPECT_TRUE(Data1->ElevesTous.filter().isEmpty());
        // The code box moves the grid.
        enter(w.Edit1);
        // The search left the window on class 2, while "24/0002" is in class 1.
        atClass(1);
        w.Edit1->setText(u("24/0002"));
        w.Edit1Change();
        EXPECT_EQ(Data1->Table1.field(u("Mat")).asString(), u("24/0002"));
    });
}

} // namespace
