// The school map: its four lists with their totals lines, the classes made and removed with a
// level's number of classes, and the subjects' hidden columns on Ctrl+Shift+F2.
#include "tests/shell/ShellTest.h"

#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "structure/Commands.h"
#include "structure/carte1.h"

#include <QAction>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using testsupport::Row;

// The primary-school columns, as the grid and its totals line order them.
const char *const schoolColumns[] = {"Salles", "Cond", "Prep", "A1",  "A2",      "A3",
                                     "A41",    "A42",  "A51",  "A52", "A61",     "A62",
                                     nullptr,  "Dirdis", "DirNdis", "Ara", "Fra", "Uni",
                                     "Autre"};

// Subjects 10 and 20 with 3 and 2 posts, two functions of 4 and 3 posts, levels 1 and 2 of 2
// and 3 classes, two primary schools.
class Carte1Test : public ShellTest
{
protected:
    // This static function hides the base one, so the base is called by name. The commands are
    // registered once for the suite, before a test's SetUp runs Fichier02Click.
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        structure::registerCommands();
    }

    // The rows are written before login and before the window opens, so the first totals come from
    // data that is already complete. If an ASSERT fails here, GoogleTest skips the test body, so
    // the tests can use carte1 without checking it again.
    void SetUp() override
    {
        ShellTest::SetUp();
        db::Database &db = school->database();
        // Emptying the posts of all the subjects first leaves a total of 3 + 2 = 5 for the two
        // added below.
        db.execSql(u("update Matieres set Poste=null"));
        db.execSql(u("delete from Divs"));
        db.execSql(u("delete from Fonc"));
        db.execSql(u("delete from Etablis"));
        school->addSubject(10, 1, {{"Poste", 3}});
        school->addSubject(20, 1, {{"Poste", 2}});
        school->insert(u("Fonc"), {{"Nom", u("مساعد تربوي")}, {"Poste", 4}});
        school->insert(u("Fonc"), {{"Nom", u("عون إدارة")}, {"Poste", 3}});
        school->addLevel(1, 2);
        school->addLevel(2, 3);
        // One row for each class that the level counts announce, so Divs and Classes agree before
        // a test changes a count.
        for (int c = 1; c <= 2; ++c)
            school->addClass(1, c);
        for (int c = 1; c <= 3; ++c)
            school->addClass(2, c);
        Row a{{"Nom", u("مدرسة الأمل")}, {"Comm", u("البليدة")}};
        Row b{{"Nom", u("مدرسة النور")}, {"Comm", u("البليدة")}};
        // n runs from 1 to 18 over the named columns. The schools get n and 10n, so a total is
        // 11n: 11 for Salles, 198 for Autre. No two totals are equal, so a swapped or shifted
        // column shows up.
        int n = 1;
        for (const char *column : schoolColumns) {
            // The null entry holds the place of grid column 14, which gets no value here. n is not
            // advanced, so Dirdis takes 13.
            if (!column)
                continue;
            a[u(column)] = n;
            b[u(column)] = 10 * n;
            expected << QString::number(11 * n);
            ++n;
        }
        school->insert(u("Etablis"), a);
        school->insert(u("Etablis"), b);
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(QStringLiteral("Fichier02Click"));
        ASSERT_NE(carte1, nullptr);
        ASSERT_FALSE(carte1->isHidden());
    }

    // The totals line of the primary schools, from the rooms to the last language column.
    QStringList schoolTotals()
    {
        QStringList texts;
        // Column c stands for schoolColumns[c - 2]; skipping 14 leaves 18 texts in the order of
        // expected.
        for (int c = 2; c <= 20; ++c) {
            if (c != 14)
                texts << carte1->DBGrid3->cellText(0, c);
        }
        return texts;
    }

    QStringList expected;
};

TEST_F(Carte1Test, TotalsLinesAreTheSumsOfTheLists)
{
    EXPECT_EQ(carte1->windowTitle(), u("الخريطة التربوية"));
    // The three totals are 3 + 2 posts of the subjects, 4 + 3 of the functions and 2 + 3 classes
    // of the levels.
    EXPECT_EQ(carte1->DBGrid1->cellText(0, 1), u("5"));
    EXPECT_EQ(carte1->DBGrid4->cellText(0, 1), u("7"));
    EXPECT_EQ(carte1->DBGrid2->cellText(0, 1), u("5"));
    EXPECT_EQ(carte1->DBGrid5->model()->rowCount(), 2);
    EXPECT_EQ(carte1->DBGrid3->model()->rowCount(), 1);
    EXPECT_EQ(schoolTotals(), expected);
    // Nothing fills the two total columns of the line.
    EXPECT_TRUE(carte1->DBGrid3->cellText(0, 14).isEmpty());
    EXPECT_TRUE(carte1->DBGrid3->cellText(0, 21).isEmpty());
    EXPECT_TRUE(carte1->DBGrid3->cellText(0, 0).isEmpty());
}

TEST_F(Carte1Test, EditingLevelsAndFunctionsMovesTheirTotals)
{
    TData1 &d = *Data1;
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 2));
    // writeCell takes a column but no row, so the record must be located first. Raising level 2
    // from 3 to 4 adds the row of class 4, and the total becomes 2 + 4 = 6.
    carte1->DBGrid8->writeCell(2, u("4"));
    d.Divs.post();
    EXPECT_EQ(school->count(u("Classes"), {{"Niv", 2}}), 4);
    EXPECT_EQ(school->count(u("Classes"), {{"Niv", 2}, {"NumClass", 4}}), 1);
    EXPECT_EQ(carte1->DBGrid2->cellText(0, 1), u("6"));
    ASSERT_TRUE(d.Divs.locate(u("Niv"), 2));
    // Going back to 3 takes away the class with the highest number, and the total returns to 5.
    carte1->DBGrid8->writeCell(2, u("3"));
    d.Divs.post();
    EXPECT_EQ(school->count(u("Classes"), {{"Niv", 2}}), 3);
    EXPECT_EQ(school->count(u("Classes"), {{"Niv", 2}, {"NumClass", 4}}), 0);
    EXPECT_EQ(carte1->DBGrid2->cellText(0, 1), u("5"));

    ASSERT_TRUE(d.Foncs.locate(u("Nom"), u("عون إدارة")));
    carte1->DBGrid6->writeCell(2, u("5"));
    d.Foncs.post();
    EXPECT_EQ(school->value(u("Fonc"), u("Poste"), {{"Nom", u("عون إدارة")}}).toInt(), 5);
    // 4 posts of the untouched function and 5 of the edited one.
    EXPECT_EQ(carte1->DBGrid4->cellText(0, 1), u("9"));

    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 20));
    carte1->DBGrid7->writeCell(4, u("6"));
    d.matieres.post();
    // 3 posts of subject 10 and the new 6 of subject 20.
    EXPECT_EQ(carte1->DBGrid1->cellText(0, 1), u("9"));
}

TEST_F(Carte1Test, CtrlShiftF2ShowsAndHidesTheSubjectColumns)
{
    ui::DbGrid &grid = *carte1->DBGrid7;
    EXPECT_EQ(carte1->Action1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
    const QStringList titles{u("الترتيب"), u("الرمز"), u("+"), u("المـــــواد"), u("المناصب")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(grid.column(c).title, titles[c]);
    // Packs the five columns into one comparable list: the width of a visible column or -1 for a
    // hidden one, then 1 if the title column is read-only.
    auto state = [&grid] {
        QList<int> s;
        for (int c = 0; c < 5; ++c)
            s << (grid.column(c).visible ? grid.column(c).width : -1);
        s << (grid.column(3).readOnly ? 1 : 0);
        return s;
    };
    // The starting width of column 4 is compared with itself, so the test leaves it open; it is
    // fixed at 40 only after the first switch.
    EXPECT_EQ(state(), (QList<int>{-1, -1, -1, 235, grid.column(4).width, 1}));

    carte1->Action1->trigger();
    EXPECT_EQ(state(), (QList<int>{35, 30, 20, 150, 40, 0}));
    // The order and code are shown from the subject row.
    ASSERT_TRUE(Data1->matieres.locate(u("NumMat"), 20));
    int row = -1;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (grid.cellText(r, 1) == u("20"))
            row = r;
    EXPECT_GE(row, 0);

    carte1->Action1->trigger();
    // Hiding restores 235 and the read-only state of column 3, while column 4 keeps the 40 it got
    // when the columns were shown.
    EXPECT_EQ(state(), (QList<int>{-1, -1, -1, 235, 40, 1}));
}

} // namespace
