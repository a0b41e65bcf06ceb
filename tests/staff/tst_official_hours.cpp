// The official weekly hours: the subject head marked in the staff table and the head he
// replaces unmarked, the weekly totals, the column lock.
#include "platform/db/Database.h"
#include "platform/ui/DbGrid.h"
#include "data/SubjectHeads.h"
#include "staff/matHor1.h"
#include "structure/matieres1.h"
#include "tests/staff/StaffTest.h"

#include <QAction>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Zero-based, so this is the tenth and last of the titles checked in GridsAndTotals, the column
// with the head's lookup list.
enum { HeadColumn = 9 };

// Subjects 10 and 40 with known figures (every other subject's zero); teachers of maths (the
// fixture's, 101), science and French, and the clerk (1).
class OfficialHoursTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        // Runs before the two addSubject calls, since it touches every row of Matieres and would
        // wipe their figures. With the rest at zero and without a head, the sums in the window
        // come from subjects 10 and 40 alone.
        school->database().execSql(u("update Matieres set Hdut=0, R_nombre=0, R_autre=0, "
                                     "A1=0, A2=0, A3=0, A4=0, resp=null"));
        school->addSubject(10, 4, {{"Hdut", 18}, {"R_nombre", 2}, {"R_autre", 1}, {"A1", 5},
                                   {"A2", 5}, {"A3", 4}, {"A4", 4}});
        // R_autre is left null on purpose: the totals must take it as none, giving 1 for that
        // column (subject 10's) and not an empty sum.
        school->addSubject(40, 2, {{"Hdut", 20}, {"R_nombre", 4}, {"R_autre", QVariant()},
                                   {"A1", 2}, {"A2", 2}, {"A3", 3}, {"A4", 3}});
        school->database().execSql(u("update Personns set NumMat=10 where Mat=:m"),
                                   {{"m", teacher}});
        science = school->addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}, {"NumMat", 40}});
        // The only teacher here with a post of his own, so the tests can tell a head's post being
        // removed from another post being left alone.
        french = school->addStaff({{"Nom", u("قاسمي")}, {"Prenom", u("سليم")}, {"NumMat", 60},
                                   {"Postcal", u("أ.ر")}});
    }

    QVariant staffValue(int mat, const char *field)
    {
        // Reads the stored row and not one of the program's open tables, so a check sees what
        // really reached the database.
        return school->value(u("Personns"), u(field), {{"Mat", mat}});
    }

    // Staff numbers (Mat) handed back by addStaff in SetUp; 0 until then.
    int science = 0;
    int french = 0;
};

// The rule itself, over the school database, case by case.
TEST_F(OfficialHoursTest, SubjectHeadMarkedAndReplacedHeadUnmarked)
{
    // Members are given as indexes 0 to 2 into members[] in the loop, because the real staff
    // numbers are known only once the fixture has run.
    const struct
    {
        const char *name;
        int subject;
        // the heads before: {member, subject he heads (0: none)}; their staff rows are marked
        QList<std::pair<int, int>> heads;
        QVariant newHead;       // 0: nobody
        QList<int> previous;    // the caller's previous heads of the subject
        QList<int> marked;      // members with Respmat afterwards
        QList<int> headPost;    // members with Postcal "م.م" afterwards
    } cases[] = {
        {"first head", 40, {}, 0, {}, {0}, {0}},
        {"replaced head unmarked", 40, {{1, 40}}, 0, {1}, {0}, {0}},
        {"head of another subject keeps", 40, {{1, 10}}, 0, {1}, {0, 1}, {0, 1}},
        {"his own post kept", 40, {{2, 40}}, 0, {2}, {0}, {0}},
        {"the same head named again", 40, {{1, 40}}, 1, {1}, {1}, {1}},
        {"cleared: nobody heads it", 40, {{1, 40}}, QVariant(), {1}, {}, {}},
        {"unknown member: nothing", 40, {{1, 40}}, 9999, {1}, {1}, {1}},
        {"two previous heads", 40, {{1, 40}, {2, 0}}, 0, {1, 2}, {0}, {0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db::Database &data = school->database();
        // member 0 = science, 1 = maths (the fixture's teacher), 2 = French (post "أ.ر")
        const int members[] = {science, teacher, french};
        // The cases share one database, so each starts by clearing the marks, posts and heads left
        // by the one before. The French teacher's own post is put back straight after.
        data.execSql(u("update Personns set Respmat=0, Postcal=null"));
        data.execSql(u("update Personns set Postcal=:p where Mat=:m"),
                     {{"p", u("أ.ر")}, {"m", french}});
        data.execSql(u("update Matieres set resp=null"));
        for (const auto &[member, subject] : c.heads) {
            const int mat = members[member];
            data.execSql(u("update Personns set Respmat=1 where Mat=:m"), {{"m", mat}});
            // The French teacher is marked as head but keeps his own post, which is what "his own
            // post kept" needs.
            if (member != 2)
                data.execSql(u("update Personns set Postcal=:p where Mat=:m"),
                             {{"p", data::subjectHeadPost()}, {"m", mat}});
            // With subject 0 the member is marked although no subject names him, as for the second
            // head in "two previous heads".
            if (subject)
                data.execSql(u("update Matieres set resp=:m where NumMat=:n"),
                             {{"m", mat}, {"n", subject}});
        }
        QVariant head = c.newHead;
        // An index below 3 becomes a staff number. An invalid value stays invalid and means that
        // nobody heads the subject, and 9999 goes through unchanged as a member who does not
        // exist.
        if (head.isValid() && head.toInt() < 3)
            head = members[head.toInt()];
        QList<QVariant> previous;
        for (int member : c.previous)
            previous << members[member];
        // Matieres.resp still names the old head of the subject at this point. In "replaced head
        // unmarked" member 1 is still on subject 40 in the table and must lose his mark all the
        // same, while in "head of another subject keeps" his place on subject 10 saves it.
        data::changeSubjectHead(data, c.subject, head, previous);
        // All three members are checked in each case, so a mark given to or taken from the wrong
        // one shows up as well.
        for (int member = 0; member < 3; ++member) {
            const int mat = members[member];
            EXPECT_EQ(staffValue(mat, "Respmat").toBool(), c.marked.contains(member)) << member;
            const QString post = staffValue(mat, "Postcal").toString();
            EXPECT_EQ(post == data::subjectHeadPost(), c.headPost.contains(member)) << member;
            // The French teacher's post is either the head's or his original one; merely differing
            // from the head's would let an emptied post pass.
            if (member == 2)
                EXPECT_EQ(post, c.headPost.contains(2) ? data::subjectHeadPost() : u("أ.ر"));
        }
    }
}

// Adds the open window to the school data, reached through the main command as a user would reach
// it.
class OfficialHoursWindowTest : public OfficialHoursTest
{
protected:
    void SetUp() override
    {
        OfficialHoursTest::SetUp();
        loginAsOffice();
        ASSERT_TRUE(shell::isWired(u("Fichier1208Click")));
        shell::mainCommands()->run(u("Fichier1208Click"));
        // A fatal failure in SetUp keeps the test body from running, so the tests use matHor1
        // without checking it again.
        ASSERT_NE(matHor1, nullptr);
        ASSERT_FALSE(matHor1->isHidden());
    }

    // Finds a teacher's key in the head's list by the start of the shown text, so a family name is
    // enough. The first match wins, and no match gives an invalid value, the same as no head.
    QVariant keyOf(const QString &name)
    {
        for (const auto &[text, key] : matHor1->DBGrid1->lookupItems(HeadColumn))
            if (text.startsWith(name))
                return key;
        return {};
    }
};

TEST_F(OfficialHoursWindowTest, GridsAndTotals)
{
    EXPECT_EQ(matHor1->windowTitle(), u("توزيع المواقيت الرسمية"));
    const QStringList titles = {u("المــــــــــادة"), u("أ.خ.و"), u("التعداد"), u("أخرى"),
                                u("مج تخ"), u("س.1.م"), u("س.2.م"), u("س.3.م"), u("س.4.م"),
                                u("الأستاذ المسؤول على المادة")};
    QStringList shown;
    for (const ui::GridColumn &column : matHor1->DBGrid1->columns())
        shown << column.title;
    EXPECT_EQ(shown, titles);
    // The teachers only in the head's list.
    EXPECT_EQ(Data1->Pers.filter(), u("Nature=1"));
    QStringList names;
    for (const auto &item : matHor1->DBGrid1->lookupItems(HeadColumn))
        names << item.first;
    EXPECT_EQ(names.size(), 3);
    // The full name is needed here, because the French teacher in the list has the same family
    // name.
    EXPECT_FALSE(names.join(u("|")).contains(u("قاسمي سعاد")));

    TData1 &d = *Data1;
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    // The fixture never sets R_total: it is worked out from the row, 2 by number and 1 other.
    EXPECT_EQ(d.matieres.field(u("R_total")).asFloat(), 3.0);
    // Totals: Hdut 38, reductions 6 by number and 1 other (an empty one counts as none:
    // 7 in all), levels 7, 7, 7, 7.
    const auto total = [&](int column) { return matHor1->DBGrid2->cellText(0, column); };
    // The totals grid follows the column order of the main grid, so the cell under the subject's
    // name stays empty.
    EXPECT_EQ(total(0), QString());
    EXPECT_EQ(total(1).toDouble(), 38.0);
    EXPECT_EQ(total(2).toDouble(), 6.0);
    EXPECT_EQ(total(3).toDouble(), 1.0);
    EXPECT_EQ(total(4).toDouble(), 7.0);
    // The level sums are 5+2, 5+2, 4+3 and 4+3.
    for (int c = 5; c <= 8; ++c)
        EXPECT_EQ(total(c).toDouble(), 7.0) << c;
    // An edit posted reaches the totals.
    matHor1->DBGrid1->writeCell(1, u("20"));
    d.matieres.post();
    EXPECT_EQ(school->value(u("Matieres"), u("Hdut"), {{"NumMat", 10}}).toDouble(), 20.0);
    // Subject 10, the current row since the locate above, goes from 18 to 20, and subject 40 adds
    // its 20.
    EXPECT_EQ(total(1).toDouble(), 40.0);
}

TEST_F(OfficialHoursWindowTest, NamingHeadsInTheGrid)
{
    TData1 &d = *Data1;
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
    matHor1->DBGrid1->writeLookup(HeadColumn, keyOf(u("زيدان")));
    // Nothing has been posted yet: choosing a head in the grid changes his staff row at once,
    // while resp waits for the post.
    EXPECT_TRUE(staffValue(science, "Respmat").toBool());
    EXPECT_EQ(staffValue(science, "Postcal").toString(), data::subjectHeadPost());
    // Changed again before the row is stored: the first choice is unmarked too.
    matHor1->DBGrid1->writeLookup(HeadColumn, keyOf(u("بن علي")));
    d.matieres.post();
    // Only the last choice made before the post is stored as head.
    EXPECT_EQ(school->value(u("Matieres"), u("resp"), {{"NumMat", 40}}).toInt(), teacher);
    EXPECT_TRUE(staffValue(teacher, "Respmat").toBool());
    EXPECT_FALSE(staffValue(science, "Respmat").toBool());
    EXPECT_TRUE(staffValue(science, "Postcal").toString().isEmpty());
    // The same member heads subject 10 as well; replaced on 40, he stays marked.
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    matHor1->DBGrid1->writeLookup(HeadColumn, keyOf(u("بن علي")));
    // Storing this row puts the teacher in Matieres as head of subject 10, the reason he keeps his
    // mark when he is replaced on 40.
    d.matieres.post();
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
    matHor1->DBGrid1->writeLookup(HeadColumn, keyOf(u("زيدان")));
    d.matieres.post();
    EXPECT_TRUE(staffValue(teacher, "Respmat").toBool());
    EXPECT_TRUE(staffValue(science, "Respmat").toBool());
    // The staff list the program shows follows.
    ASSERT_TRUE(d.Personnels.locate(u("Mat"), science));
    // Read through the program's own table this time, which must show the new mark without being
    // reopened by the test.
    EXPECT_TRUE(d.Personnels.field(u("Respmat")).asBoolean());

    // Closed: the handler is gone.
    matHor1->SCButton1->click();
    EXPECT_TRUE(matHor1->isHidden());
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    d.matieres.edit();
    // Set on the field itself, as the window is closed. The teacher heads only subject 10 by now,
    // so a handler still attached would unmark him; his mark staying proves that none ran.
    d.matieres.field(u("resp")).setValue(science);
    d.matieres.post();
    EXPECT_TRUE(staffValue(teacher, "Respmat").toBool());
}

// The subjects window names heads on the same field: closing this window while it is open
// leaves its naming on.
TEST_F(OfficialHoursWindowTest, ClosingLeavesTheSubjectsWindowsHeadNamingOn)
{
    TData1 &d = *Data1;
    Tmatieres1 subjects;
    // Both windows now have their naming on the same field, so the close below must take away only
    // its own.
    subjects.hook();
    subjects.show();
    matHor1->SCButton1->click();
    ASSERT_TRUE(matHor1->isHidden());
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
    d.matieres.edit();
    // Goes through the field and not a grid, so the marks checked next can come only from the
    // subjects window's naming.
    d.matieres.field(u("resp")).setValue(science);
    d.matieres.post();
    EXPECT_TRUE(staffValue(science, "Respmat").toBool());
    EXPECT_EQ(staffValue(science, "Postcal").toString(), data::subjectHeadPost());
    subjects.close();
    // The cursor is still on subject 40. With both windows closed, changing the head from science
    // to French must move neither mark.
    d.matieres.edit();
    d.matieres.field(u("resp")).setValue(french);
    d.matieres.post();
    EXPECT_FALSE(staffValue(french, "Respmat").toBool());
    EXPECT_TRUE(staffValue(science, "Respmat").toBool());
}

TEST_F(OfficialHoursWindowTest, ColumnLockTogglesTheLevelsAndTheHead)
{
    // Returns copies of the two properties that the lock changes, so they can be compared as one
    // pair.
    const auto state = [](int column) {
        const ui::GridColumn &c = matHor1->DBGrid1->columns().at(column);
        return std::pair{c.readOnly, c.color};
    };
    // New: the four columns editable and white; the subject's column read only.
    for (int c = 6; c <= 9; ++c)
        EXPECT_EQ(state(c), std::pair(false, QColor(Qt::white))) << c;
    EXPECT_TRUE(state(0).first);
    EXPECT_FALSE(state(5).first);
    matHor1->Action1->trigger();
    EXPECT_TRUE(matHor1->columnsLocked());
    for (int c = 6; c <= 9; ++c)
        EXPECT_EQ(state(c), std::pair(true, TmatHor1::lockedColor())) << c;
    EXPECT_FALSE(state(5).first);
    // Locked cells refuse typing.
    TData1 &d = *Data1;
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    // Asks the model's flags, which decide whether a view may open an editor, so the lock is
    // proved to reach the cells and not just the column settings.
    const auto editable = [](int column) {
        const QModelIndex cell = matHor1->DBGrid1->model()->index(0, column);
        return bool(matHor1->DBGrid1->model()->flags(cell) & Qt::ItemIsEditable);
    };
    EXPECT_FALSE(editable(6));
    EXPECT_FALSE(editable(9));
    EXPECT_TRUE(editable(5));
    matHor1->Action1->trigger();
    EXPECT_FALSE(matHor1->columnsLocked());
    // Unlocking gives the columns the window's own colour, not the white they had when it opened.
    for (int c = 6; c <= 9; ++c)
        EXPECT_EQ(state(c), std::pair(false, matHor1->color())) << c;
    EXPECT_TRUE(editable(6));
    matHor1->DBGrid1->writeCell(6, u("9"));
    d.matieres.post();
    // Column 6 holds A2, and the value lands on subject 10, the row located before the lock was
    // tried.
    EXPECT_EQ(school->value(u("Matieres"), u("A2"), {{"NumMat", 10}}).toInt(), 9);
    EXPECT_EQ(matHor1->Action1->shortcut(),
              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F2));
}

} // namespace
