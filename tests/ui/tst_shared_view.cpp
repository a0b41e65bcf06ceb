#include "DataFixture.h"

#include "platform/db/Error.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "tests/support/UserInput.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

// A window over the shared pupils: a name box, what it states of the pupils, a hook that counts
// the moves it sees, and whatever it does to the pupils when it comes to the front.
class PupilWindow : public ui::Form
{
public:
    PupilWindow(QWidget *parent, db::Table &pupils, db::DataSource &source)
        : ui::Form(parent)
        , pupils(pupils)
    {
        auto *layout = new QVBoxLayout(this);
        name = new ui::DbEdit(&source, "Nom", this);
        layout->addWidget(name);
        sharedView().watch(pupils, "Mat");
        sharedView().hook(pupils.afterScroll, [this](db::Dataset &) { ++moves; });
    }

    QString current() const { return pupils.isEmpty() ? QString() : pupils.value("Mat").toString(); }

    db::Table &pupils;
    ui::DbEdit *name;
    int moves = 0;
    bool restored = false;
    std::function<void()> onActivate = [] {};

protected:
    void formActivate() override
    {
        restored = viewRestored();
        onActivate();
    }
};

class SharedViewTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        main = std::make_unique<ui::MainWindow>();
        main->resize(900, 700);
        testsupport::showActive(main.get());
        file = frame();
        ASSERT_TRUE(eleves->locate("Mat", "24/0002"));
        // Another window shows the second level only, in name order, on its first pupil, and
        // stores a mark of the pupil the file shows.
        other = frame();
        other->onActivate = [this] {
            eleves->setFilter("Niv=2");
            eleves->setFiltered(true);
            eleves->setIndexFieldNames("Nom");
            eleves->first();
        };
        bringToFront(file);
    }
    void TearDown() override
    {
        main.reset();
        DataTest::TearDown();
    }

    PupilWindow *frame()
    {
        auto *w = new PupilWindow(main.get(), *eleves, *source);
        w->setMdiChild(true);
        w->showForm();
        return w;
    }
    void bringToFront(PupilWindow *w)
    {
        main->mdiArea()->setActiveSubWindow(w->subWindow());
        testsupport::settle();
        ASSERT_EQ(ui::Form::front(), w);
    }

    std::unique_ptr<ui::MainWindow> main;
    PupilWindow *file = nullptr;
    PupilWindow *other = nullptr;
};

// The other window refilters, reorders and moves the pupils: back in front, the file has its
// own filter, order and pupil again, and only the hooks of the window in front run.
TEST_F(SharedViewTest, AWindowBackInFrontHasItsOwnRowsAndHooksAgain)
{
    bringToFront(other);
    EXPECT_EQ(eleves->filter(), "Niv=2");
    EXPECT_EQ(other->current(), "24/0003");
    const int fileMoves = file->moves;
    eleves->first();
    EXPECT_EQ(file->moves, fileMoves) << "the hook of a window behind ran";
    EXPECT_GT(other->moves, 0);

    bringToFront(file);
    EXPECT_TRUE(file->restored);
    EXPECT_EQ(eleves->filter(), "");
    EXPECT_FALSE(eleves->isFiltered());
    EXPECT_EQ(eleves->indexFieldNames(), "Mat");
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(file->name->text(), "مريم");
    const int otherMoves = other->moves;
    eleves->next();
    EXPECT_EQ(other->moves, otherMoves);
    EXPECT_EQ(file->moves, fileMoves + 1);
}

// A name being typed in the file is neither posted nor carried onto the other window's pupil:
// back in front, it is still being typed on its own pupil, with a mark the other window stored
// on that pupil meanwhile kept, and saved there.
TEST_F(SharedViewTest, TypingLeftBehindStaysOnItsOwnRow)
{
    testsupport::click(file->name);
    testsupport::key(Qt::Key_End);
    testsupport::type("ة");
    other->onActivate = [this] {
        eleves->setFilter("Niv=2");
        eleves->setFiltered(true);
        eleves->first();
        // the other window stores on the file's pupil, in another field
        school->execSql("UPDATE Eleves SET Moy=15 WHERE Mat='24/0002'");
        eleves->refresh();
        eleves->edit();
        eleves->setValue("Moy", 8);
        eleves->post();
    };
    bringToFront(other);
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم") << "posted by another window";
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
    EXPECT_EQ(stored("24/0003", "Moy").toDouble(), 8);

    bringToFront(file);
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(file->name->text(), "مريمة");
    eleves->post();
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");
    EXPECT_EQ(stored("24/0002", "Moy").toDouble(), 15);
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
}

// A new pupil being typed is set aside the same way and comes back as a new row.
TEST_F(SharedViewTest, ANewRowLeftBehindComesBackNew)
{
    eleves->insert();
    eleves->setValue("Mat", "24/0009");
    eleves->setValue("Niv", 1);
    testsupport::click(file->name);
    testsupport::type("سلمى");
    bringToFront(other);
    EXPECT_FALSE(stored("24/0009", "Mat").isValid());
    EXPECT_EQ(eleves->state(), db::State::Browse);

    bringToFront(file);
    ASSERT_EQ(eleves->state(), db::State::Insert);
    EXPECT_EQ(file->name->text(), "سلمى");
    eleves->post();
    EXPECT_EQ(stored("24/0009", "Nom").toString(), "سلمى");
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
}

// A free window of the program takes the front from the frame as another frame does, and the
// main window coming back gives it back.
TEST_F(SharedViewTest, AFreeWindowTakesTheFrontFromTheFrame)
{
    testsupport::click(file->name);
    testsupport::key(Qt::Key_End);
    testsupport::type("ة");
    PupilWindow free(main.get(), *eleves, *source);
    free.setWindowFlag(Qt::Window);
    free.onActivate = [this] { eleves->first(); };
    testsupport::showActive(&free);
    EXPECT_EQ(ui::Form::front(), &free);
    EXPECT_EQ(free.current(), "24/0001");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");

    free.close();
    testsupport::showActive(main.get());
    testsupport::settle();
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(file->name->text(), "مريمة");
    eleves->post();
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "أحمد");
}

// A dialog the window opens over itself leaves it in front; a command takes the front and
// gives it back.
TEST_F(SharedViewTest, ADialogOfTheWindowLeavesItInFrontACommandDoesNot)
{
    ui::Form dialog(file);
    dialog.setWindowFlag(Qt::Dialog);
    testsupport::showActive(&dialog);
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_FALSE(file->sharedView().isLeft());
    dialog.close();

    ui::Form *left = ui::Form::leaveFront();
    EXPECT_EQ(left, file);
    EXPECT_TRUE(file->sharedView().isLeft());
    eleves->setFilter("Niv=1");
    eleves->setFiltered(true);
    eleves->first();
    file->activate();
    EXPECT_FALSE(eleves->isFiltered());
    EXPECT_EQ(file->current(), "24/0002");
}

// What a slot held before the window hooked it is back while the window is behind, and the
// typing set aside is saved when the program asks the windows behind for it.
TEST_F(SharedViewTest, TheSlotsOwnHandlerIsBackWhileTheWindowIsBehind)
{
    int own = 0;
    std::function<void(db::Dataset &)> previous = [&own](db::Dataset &) { ++own; };
    eleves->beforePost = previous;
    ui::Form window;
    window.sharedView().watch(*eleves, "Mat");
    int windows = 0;
    window.sharedView().hook(eleves->beforePost, [&windows](db::Dataset &) { ++windows; });
    eleves->edit();
    eleves->setValue("Moy", 1);
    eleves->post();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(own, 0);

    eleves->edit();
    eleves->setValue("Moy", 2);
    window.sharedView().leave();
    EXPECT_FALSE(eleves->isEditing());
    eleves->edit();
    eleves->post();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(windows, 1);

    const QString mat = eleves->value("Mat").toString();
    EXPECT_TRUE(ui::Form::postLeftTyping().isEmpty());
    EXPECT_EQ(stored(mat, "Moy").toDouble(), 2);
    EXPECT_EQ(windows, 2);
}

// A row deleted meanwhile: nothing to resume, nothing written elsewhere, and the user told.
TEST_F(SharedViewTest, TypingOnARowDeletedMeanwhileIsNotCarriedElsewhere)
{
    eleves->edit();
    eleves->setValue("Nom", "ليلى");
    bringToFront(other);
    school->execSql("DELETE FROM Eleves WHERE Mat='24/0002'");
    eleves->refresh();
    ui::ScriptedInteraction script;
    script.answerMessage();
    bringToFront(file);
    EXPECT_FALSE(eleves->isEditing());
    for (const char *mat : {"24/0001", "24/0003"})
        EXPECT_NE(stored(mat, "Nom").toString(), "ليلى") << mat;
    // the typing is not dropped without a word
    EXPECT_EQ(script.remaining(), 0);
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("فلم يحفظ ما كتبته")) << script.texts()[0].toStdString();
}

} // namespace
