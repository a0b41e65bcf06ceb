// The classes window: the head teacher chosen in the lookup column, the delegates picked from
// the class pupil picker, and the print of one class's timetable.
#include "tests/shell/ShellTest.h"

#include "platform/ui/DbGrid.h"
#include "pupils/Liste1.h"
#include "shell/Main1_commands.h"
#include "structure/Commands.h"
#include "structure/classe1.h"

#include <QPushButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Column indexes of DBGrid2. Column 0 holds the class label, which currentRow() searches.
enum { TeacherColumn = 1, FirstDelegateColumn = 2, SecondDelegateColumn = 3 };

// Level 2 of three classes, two pupils in 2.م.3 and one in 2.م.1, two teachers and one
// administrative member.
class Classe1Test : public ShellTest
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
        school->addLevel(2, 3);
        for (int c = 1; c <= 3; ++c)
            school->addClass(2, c);
        // The returned keys are kept because the tests find pupils by Mat and compare Chef with
        // it. The third pupil sits in class 1, so the picker for class 3 must leave that one out.
        first = school->addPupil({{"Niv", 2}, {"NumClass", 3}, {"Nom", u("بوزيد")},
                                  {"Prenom", u("كريم")}});
        second = school->addPupil({{"Niv", 2}, {"NumClass", 3}, {"Nom", u("حداد")},
                                   {"Prenom", u("سارة")}});
        other = school->addPupil({{"Niv", 2}, {"NumClass", 1}, {"Nom", u("مرابط")}});
        maths = school->addStaff({{"Nom", u("بن علي")}, {"Prenom", u("أحمد")}});
        french = school->addStaff({{"Nom", u("زيدان")}, {"Prenom", u("مراد")}});
        // Nature 2 sets this member apart from the two teachers, who are added without a Nature
        // value.
        clerk = school->addStaff({{"Nature", 2}, {"Nom", u("سعدي")}, {"Prenom", u("نادية")}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // The classes window as the command shows it, the action run while it is open.
    void inWindow(ui::ScriptedInteraction &script, const std::function<void()> &action)
    {
        // This only queues the action, so it must be called before run(). Answers queued later
        // serve the dialogs opened from inside the action.
        script.answerModal(ui::ModalResult::Ok, [action](QDialog &) { action(); });
    }
    void run() { shell::mainCommands()->run(QStringLiteral("Fichier10Click")); }

    // Sets the level, then the class by both keys. A failing ASSERT leaves this helper only, and
    // the calling test goes on.
    void onClass(int niv, int numClass)
    {
        ASSERT_TRUE(Data1->Divs.locate(u("Niv"), niv));
        ASSERT_TRUE(Data1->classes.locate(u("Niv;Numclass"), {niv, numClass}));
    }
    // Finds the grid row of the current record by rebuilding its label: level 2 and class 3 give
    // "2.م.3". Returns -1 when no row carries it.
    int currentRow() const
    {
        TData1 &d = *Data1;
        const int niv = d.classes.field(u("Niv")).asInteger();
        const int numClass = d.classes.field(u("Numclass")).asInteger();
        for (int r = 0; r < classe1->DBGrid2->model()->rowCount(); ++r)
            if (classe1->DBGrid2->cellText(r, 0) == u("%1.م.%2").arg(niv).arg(numClass))
                return r;
        return -1;
    }
    // Matches the start of the lookup text, since the callers give the family name alone. Without
    // a match the result is an invalid QVariant, which the first use checks before writing.
    QVariant keyOf(const QString &name)
    {
        for (const auto &[text, key] : classe1->DBGrid2->lookupItems(TeacherColumn))
            if (text.startsWith(name))
                return key;
        return {};
    }
    // Reads the stored row of a level 2 class from the database, not the current record of
    // Data1->classes.
    QVariant classValue(const char *field, int numClass)
    {
        return school->value(u("Classes"), u(field), {{"Niv", 2}, {"NumClass", numClass}});
    }

    QString first, second, other;
    int maths = 0, french = 0, clerk = 0;
};

TEST_F(Classe1Test, HeadTeacherFromTheTeachersLookup)
{
    ui::ScriptedInteraction script;
    inWindow(script, [&] {
        onClass(2, 2);
        QStringList names;
        for (const auto &item : classe1->DBGrid2->lookupItems(TeacherColumn))
            names << item.first;
        // Teachers only: the administrative member is not offered.
        EXPECT_EQ(names.size(), 2);
        EXPECT_FALSE(names.join(u("|")).contains(u("سعدي")));
        const QVariant key = keyOf(u("زيدان"));
        ASSERT_TRUE(key.isValid()) << names.join(u("|")).toStdString();
        // Personns is read back while the window is still open, which shows that the choice itself
        // writes the marks, not the closing.
        classe1->DBGrid2->writeLookup(TeacherColumn, key);
        // The staff record is marked at once.
        EXPECT_EQ(school->value(u("Personns"), u("Postcal"), {{"Mat", french}}).toString(),
                  u("أ.ر"));
        EXPECT_TRUE(school->value(u("Personns"), u("Respclass"), {{"Mat", french}}).toBool());
        EXPECT_TRUE(classe1->DBGrid2->cellText(currentRow(), TeacherColumn).startsWith(u("زيدان")));
        // Another choice: the former head teacher keeps his marks.
        classe1->DBGrid2->writeLookup(TeacherColumn, keyOf(u("بن علي")));
        EXPECT_TRUE(school->value(u("Personns"), u("Respclass"), {{"Mat", maths}}).toBool());
    });
    run();
    // The checks above run only if the window opens. Nothing left in the script proves that the
    // action was used and not silently skipped.
    EXPECT_EQ(script.remaining(), 0);
    // The class row is read from the database only after Desactive(), unlike the staff marks,
    // which are already checked inside the window.
    main->Desactive();
    EXPECT_EQ(classValue("prof", 2).toInt(), maths);
    // A class without a head teacher may hold null or 0; both count as none.
    EXPECT_TRUE(classValue("prof", 1).isNull() || classValue("prof", 1).toInt() == 0);
    EXPECT_TRUE(school->value(u("Personns"), u("Respclass"), {{"Mat", french}}).toBool());
    EXPECT_EQ(school->value(u("Personns"), u("Postcal"), {{"Mat", french}}).toString(), u("أ.ر"));
    EXPECT_FALSE(school->value(u("Personns"), u("Respclass"), {{"Mat", clerk}}).toBool());
}

TEST_F(Classe1Test, DelegatesPickedFromTheClassPupils)
{
    ui::ScriptedInteraction script;
    // Filled by reference inside the picker and checked after run(), so it has to be declared
    // outside the actions.
    QStringList listed;
    inWindow(script, [&] {
        onClass(2, 3);
        // Each click that opens the picker uses up the next queued answer: the first picks a
        // pupil, the second cancels. No answer is queued for the click on column 0.
        classe1->DBGrid2->editButtonClicked(FirstDelegateColumn);
        // The field stores the pupil's Mat, while the cell shows the family name, two spaces and
        // the first name.
        EXPECT_EQ(Data1->classes.field(u("Chef")).asString(), second);
        EXPECT_EQ(classe1->DBGrid2->cellText(currentRow(), FirstDelegateColumn),
                  u("حداد  سارة"));
        // Cancel in the picker of the second delegate: nothing changes.
        classe1->DBGrid2->editButtonClicked(SecondDelegateColumn);
        EXPECT_TRUE(Data1->classes.field(u("Adjoin")).asString().isEmpty());
        // The first column of the grid does not open the picker.
        classe1->DBGrid2->editButtonClicked(0);
    });
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        // The cast to a reference throws std::bad_cast if another dialog opens in place of the
        // picker.
        auto &picker = dynamic_cast<TListe1 &>(dialog);
        EXPECT_EQ(picker.windowTitle(), u("قائمة تلاميذ القسم"));
        for (Data1->eleves.first(); !Data1->eleves.eof(); Data1->eleves.next())
            listed << Data1->eleves.field(u("Mat")).asString();
        // The loop above leaves the list at its end, so the pupil must be located again before the
        // button takes the current record.
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), second));
        picker.BitBtn1->click();
    });
    script.answerModal(ui::ModalResult::Cancel, [&](QDialog &dialog) {
        // Moving to a pupil before cancelling makes the check stronger: a pick stored by mistake
        // would leave Adjoin filled.
        ASSERT_TRUE(Data1->eleves.locate(u("Mat"), first));
        dynamic_cast<TListe1 &>(dialog).BitBtn2->click();
    });
    run();
    EXPECT_EQ(script.remaining(), 0);
    // Only the pupils of the current class are offered.
    listed.sort();
    // Both lists are sorted, so the test does not depend on the order in which the picker shows
    // the pupils.
    QStringList expected{first, second};
    expected.sort();
    EXPECT_EQ(listed, expected);
    main->Desactive();
    EXPECT_EQ(classValue("Chef", 3).toString(), second);
    EXPECT_TRUE(classValue("Adjoin", 3).toString().isEmpty());
    EXPECT_TRUE(classValue("Chef", 1).toString().isEmpty());
}

TEST_F(Classe1Test, PrintsTheCurrentClassAndListsTheLevelAgain)
{
    ui::ScriptedInteraction script;
    inWindow(script, [&] {
        onClass(2, 3);
        // The preview opens and is answered during this click. Afterwards the list must be
        // unfiltered with its three classes, still on class 3, and XTmp1 must be closed and linked
        // to S_classes3.
        classe1->SCButton1->click();
        TData1 &d = *Data1;
        EXPECT_TRUE(d.classes.filter().isEmpty());
        EXPECT_EQ(d.classes.recordCount(), 3);
        EXPECT_EQ(d.classes.field(u("Numclass")).asInteger(), 3);
        EXPECT_EQ(d.XTmp1.masterSource(), &d.S_classes3);
        EXPECT_FALSE(d.XTmp1.isActive());
    });
    // Queued after the window's answer because the window opens first; the preview is therefore
    // requests()[1].
    script.answerPreview();
    run();
    // The size is asserted, not just expected, because the next lines index the list.
    ASSERT_EQ(script.requests().size(), 2);
    ASSERT_EQ(script.requests()[1].kind, ui::Request::Kind::Preview);
    const QList<QStringList> pages = script.requests()[1].pages;
    ASSERT_EQ(pages.size(), 1);
    // contains() on a string list compares whole entries, so the label must be printed as a text
    // of its own. A single page without "2.م.1" shows that the print kept to the current class.
    EXPECT_TRUE(pages[0].contains(u("2.م.3")));
    EXPECT_FALSE(pages[0].contains(u("2.م.1")));
}

} // namespace
