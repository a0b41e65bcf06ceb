// The subjects window: the responsible teacher marked in his staff record, the hook removed on
// closing, and F6 giving every subject its code in P6 so that its teachers are found again.
#include "tests/shell/ShellTest.h"

#include "platform/ui/DbGrid.h"
#include "shell/Main1_commands.h"
#include "structure/Commands.h"
#include "staff/matHor1.h"
#include "structure/matieres1.h"
#include "tests/support/UserInput.h"

#include <QAction>
#include <QPushButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

enum { ResponsibleColumn = 7 };

// Subject 10 whose P6 is 60, subject 40 whose P6 is its code; a teacher of each of 10, 40 and
// 60, and an administrative member.
class Matieres1Test : public ShellTest
{
protected:
    static void SetUpTestSuite()
    {
        ShellTest::SetUpTestSuite();
        structure::registerCommands();
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        school->addSubject(10, 4, {{"P6", 60}});
        school->addSubject(40, 2, {{"P6", 40}});
        school->addSubject(60, 3, {{"P6", 0}});
        maths = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}, {"NumMat", 10}});
        science = school->addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}, {"NumMat", 40}});
        french = school->addStaff({{"Nom", u("قاسمي")}, {"Prenom", u("سليم")}, {"NumMat", 60}});
        clerk = school->addStaff({{"Nature", 2}, {"Nom", u("سعدي")}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        shell::mainCommands()->run(QStringLiteral("Fichier1201Click"));
        ASSERT_NE(matieres1, nullptr);
        ASSERT_FALSE(matieres1->isHidden());
    }

    QVariant keyOf(const QString &name)
    {
        for (const auto &[text, key] : matieres1->DBGrid3->lookupItems(ResponsibleColumn))
            if (text.startsWith(name))
                return key;
        return {};
    }
    // A head stored from code, not through this window's grid.
    void storeHead(int subject, int mat)
    {
        TData1 &d = *Data1;
        ASSERT_TRUE(d.matieres.locate(u("NumMat"), subject));
        d.matieres.edit();
        d.matieres.field(u("resp")).setValue(mat);
        d.matieres.post();
        EXPECT_EQ(school->value(u("Matieres"), u("resp"), {{"NumMat", subject}}).toInt(), mat);
    }
    QVariant staff(int mat, const char *field)
    {
        return school->value(u("Personns"), u(field), {{"Mat", mat}});
    }
    QList<int> teachersOfCurrentSubject()
    {
        QList<int> mats;
        db::Dataset &q = Data1->Query200;
        for (q.first(); !q.eof(); q.next())
            mats << q.field(u("mat")).asInteger();
        std::sort(mats.begin(), mats.end());
        return mats;
    }

    int maths = 0, science = 0, french = 0, clerk = 0;
};

TEST_F(Matieres1Test, ResponsibleTeacherMarkedAtOnce)
{
    EXPECT_EQ(matieres1->windowTitle(), u("جدول معاملات المواد"));
    TData1 &d = *Data1;
    EXPECT_EQ(d.Pers.filter(), u("Nature=1"));
    QStringList names;
    for (const auto &item : matieres1->DBGrid3->lookupItems(ResponsibleColumn))
        names << item.first;
    EXPECT_EQ(names.size(), 3);
    EXPECT_FALSE(names.join(u("|")).contains(u("سعدي")));

    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
    matieres1->DBGrid3->writeLookup(ResponsibleColumn, keyOf(u("زيدان")));
    // The staff row is written before the subject row.
    EXPECT_TRUE(staff(science, "Respmat").toBool());
    EXPECT_EQ(staff(science, "Postcal").toString(), u("م.م"));
    EXPECT_TRUE(d.matieres.isEditing());
    matieres1->DBGrid3->writeLookup(ResponsibleColumn, keyOf(u("بن علي")));
    d.matieres.post();
    EXPECT_EQ(school->value(u("Matieres"), u("resp"), {{"NumMat", 40}}).toInt(), maths);
    EXPECT_TRUE(staff(maths, "Respmat").toBool());
    EXPECT_EQ(staff(maths, "Postcal").toString(), u("م.م"));
    // The one named a moment before, in the same edit, is no head: he loses the mark and the
    // post.
    EXPECT_FALSE(staff(science, "Respmat").toBool());
    EXPECT_TRUE(staff(science, "Postcal").toString().isEmpty());
    EXPECT_FALSE(staff(french, "Respmat").toBool());
    // A new head for the subject: the former one, stored, loses his mark too.
    d.matieres.edit();
    matieres1->DBGrid3->writeLookup(ResponsibleColumn, keyOf(u("زيدان")));
    d.matieres.post();
    EXPECT_TRUE(staff(science, "Respmat").toBool());
    EXPECT_FALSE(staff(maths, "Respmat").toBool());
    EXPECT_TRUE(staff(maths, "Postcal").toString().isEmpty());

    // Closed: the hook is gone and Pers lists everyone again.
    matieres1->SCButton1->click();
    EXPECT_TRUE(matieres1->isHidden());
    EXPECT_TRUE(d.Pers.filter().isEmpty());
    storeHead(60, french);
    EXPECT_FALSE(staff(french, "Respmat").toBool());
}

// The official hours name heads on the same field: opening and closing this window (whose
// command clears the field's hooks first) leaves its naming on; it goes with the last of them.
TEST_F(Matieres1Test, ClosingLeavesAnotherWindowsHeadNamingOn)
{
    TData1 &d = *Data1;
    matieres1->SCButton1->click();
    TmatHor1 officialHours;
    officialHours.hook();
    officialHours.show();
    shell::mainCommands()->run(QStringLiteral("Fichier1201Click"));
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
    matieres1->DBGrid3->writeLookup(ResponsibleColumn, keyOf(u("زيدان")));
    d.matieres.post();
    EXPECT_TRUE(staff(science, "Respmat").toBool());
    matieres1->SCButton1->click();
    ASSERT_TRUE(matieres1->isHidden());

    // Named in the official hours: the new head marked, the one he replaces unmarked.
    storeHead(40, maths);
    EXPECT_TRUE(staff(maths, "Respmat").toBool());
    EXPECT_EQ(staff(maths, "Postcal").toString(), u("م.م"));
    EXPECT_FALSE(staff(science, "Respmat").toBool());

    // Both closed: nobody is marked any more.
    officialHours.close();
    storeHead(60, french);
    EXPECT_FALSE(staff(french, "Respmat").toBool());
}

// The window opens on the first real subject, its grid's row on it, never on the blank row of
// code 0; closed and opened again, the same.
TEST_F(Matieres1Test, OpensOnTheFirstRealSubject)
{
    TData1 &d = *Data1;
    const int first = school->database()
                          .scalar(u("select NumMat from Matieres where NumMat <> 0 "
                                    "order by NO, NumMat limit 1"))
                          .toInt();
    ASSERT_NE(first, 0);
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(d.matieres.field(u("NumMat")).asInteger(), first);
        EXPECT_FALSE(d.matieres.field(u("NomAr")).asString().isEmpty());
        EXPECT_EQ(matieres1->DBGrid3->currentIndex().row(), d.matieres.recNo() - 1);
        matieres1->SCButton1->click();
        ASSERT_TRUE(matieres1->isHidden());
        shell::mainCommands()->run(QStringLiteral("Fichier1201Click"));
        ASSERT_FALSE(matieres1->isHidden());
    }
    // The blank row is still there, above.
    EXPECT_EQ(school->count(u("Matieres"), {{"NumMat", 0}}), 1);
}

TEST_F(Matieres1Test, F6CopiesEveryCodeIntoP6)
{
    TData1 &d = *Data1;
    EXPECT_EQ(matieres1->Action1->shortcut(), QKeySequence(Qt::Key_F6));
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    // Matched by P6: the French teacher, not the maths one.
    EXPECT_EQ(teachersOfCurrentSubject(), QList<int>{french});

    matieres1->Action1->trigger();
    const int subjects = school->count(u("Matieres"));
    ASSERT_GT(subjects, 3);
    int copied = 0;
    for (d.matieres.first(); !d.matieres.eof(); d.matieres.next()) {
        const int code = d.matieres.field(u("NumMat")).asInteger();
        if (school->value(u("Matieres"), u("P6"), {{"NumMat", code}}).toInt() == code)
            ++copied;
    }
    EXPECT_EQ(copied, subjects);
    EXPECT_EQ(school->value(u("Matieres"), u("P6"), {{"NumMat", 60}}).toInt(), 60);
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 10));
    EXPECT_EQ(teachersOfCurrentSubject(), QList<int>{maths});
    ASSERT_TRUE(d.matieres.locate(u("NumMat"), 60));
    EXPECT_EQ(teachersOfCurrentSubject(), QList<int>{french});
}

} // namespace

// A coefficient typed, the next one refused, then the window left by its "(Esc)" button or by
// its frame (Alt+F4): the coefficient typed is stored, the refused one is not, the user is told
// once by the column's title, and the window's own close runs in full.
TEST_F(Matieres1Test, LeavingOverARefusedCoefficientStoresTheRestOfItsRow)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "(Esc) button" : "the window's close");
        if (matieres1->isHidden())
            shell::mainCommands()->run(QStringLiteral("Fichier1201Click"));
        testsupport::showActive(matieres1->window());
        Tmatieres1 &w = *matieres1;
        TData1 &d = *Data1;
        ASSERT_TRUE(d.matieres.locate(u("NumMat"), 40));
        const int row = d.matieres.recNo() - 1;
        const QVariant coof1 = school->value(u("Matieres"), u("Coof1"), {{"NumMat", 40}});
        const QVariant coof2 = school->value(u("Matieres"), u("Coof2"), {{"NumMat", 40}});
        testsupport::clickCell(w.DBGrid3, row, 1);
        testsupport::type(u("5"));
        testsupport::clickCell(w.DBGrid3, row, 2);
        testsupport::type(u("1x"));
        {
            ui::ScriptedInteraction script;
            script.answerError();
            testsupport::key(Qt::Key_Return);
            EXPECT_EQ(script.remaining(), 0);
        }
        ASSERT_NE(w.DBGrid3->refusedEditor(), nullptr);
        ui::ScriptedInteraction script;
        script.answerMessage();
        d.Pers.setFilter(u("Nature=1"));
        if (byButton)
            testsupport::click(w.SCButton1);
        else
            w.close();
        testsupport::settle();
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.texts(), QStringList(u("لم تحفظ القيمة \u2066'1x'\u2069 المكتوبة في "
                                                "«2 متوسط» لأنها غير مقبولة.")));
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(school->value(u("Matieres"), u("Coof1"), {{"NumMat", 40}}).toInt(), 5);
        EXPECT_EQ(school->value(u("Matieres"), u("Coof2"), {{"NumMat", 40}}), coof2);
        EXPECT_FALSE(d.matieres.isEditing());
        EXPECT_TRUE(d.Pers.filter().isEmpty());
        school->database().execSql(u("update Matieres set Coof1=:c where NumMat=40"),
                                   {{"c", coof1}});
        d.matieres.refresh();
    }
}
