#include "DataFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Typing.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/OwnSave.h"
#include "platform/ui/Refusals.h"
#include "tests/support/UserInput.h"

#include <QMdiArea>
#include <sqlite3.h>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPushButton>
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
        mark = new ui::DbEdit(&source, "Moy", this);
        layout->addWidget(mark);
        grid = new ui::DbGrid(&source, this);
        grid->setColumns({{"Mat", "Mat", 80}, {"Nom", "Nom", 120}, {"Moy", "Moy", 60}});
        layout->addWidget(grid);
        sharedView().watch(pupils, "Mat");
        sharedView().hook(pupils.afterScroll, [this](db::Dataset &) { ++moves; });
    }

    QString current() const { return pupils.isEmpty() ? QString() : pupils.value("Mat").toString(); }

    db::Table &pupils;
    ui::DbEdit *name;
    ui::DbEdit *mark;
    ui::DbGrid *grid;
    int moves = 0;
    int activations = 0;
    bool restored = false;
    std::function<void()> onActivate = [] {};

protected:
    void formActivate() override
    {
        restored = viewRestored();
        ++activations;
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

// A name being typed in the file is stored on the file's pupil as the file leaves the front,
// before the other window moves anything; a mark the other window stores on that pupil
// afterwards is kept, and back in front the file shows both, nothing left in edit.
TEST_F(SharedViewTest, TypingIsStoredOnItsOwnRowWhenTheWindowLeaves)
{
    testsupport::click(file->name);
    testsupport::key(Qt::Key_End);
    testsupport::type("ة");
    QString seenByOther;
    other->onActivate = [this, &seenByOther] {
        seenByOther = stored("24/0002", "Nom").toString();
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
    EXPECT_EQ(seenByOther, "مريمة") << "not stored before the other window";
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
    EXPECT_EQ(stored("24/0003", "Moy").toDouble(), 8);

    bringToFront(file);
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(eleves->state(), db::State::Browse);
    EXPECT_EQ(file->name->text(), "مريمة");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");
    EXPECT_EQ(stored("24/0002", "Moy").toDouble(), 15);
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
}

// A new pupil being typed is stored as a new row when the window leaves.
TEST_F(SharedViewTest, ANewRowTypedIsStoredWhenTheWindowLeaves)
{
    eleves->insert();
    eleves->setValue("Mat", "24/0009");
    eleves->setValue("Niv", 1);
    testsupport::click(file->name);
    testsupport::type("سلمى");
    bringToFront(other);
    EXPECT_EQ(stored("24/0009", "Nom").toString(), "سلمى");
    EXPECT_EQ(stored("24/0003", "Nom").toString(), "ياسين");
    EXPECT_EQ(eleves->state(), db::State::Browse);

    bringToFront(file);
    EXPECT_EQ(file->current(), "24/0009");
    EXPECT_EQ(file->name->text(), "سلمى");
}

// What cannot be stored keeps its window in front: another frame, a free window or a command
// asking for the front are refused it, the user is told why, and the typing stays as typed in
// edit on its row. Mended, the next leave stores it.
TEST_F(SharedViewTest, TypingThatCannotBeStoredKeepsTheWindowInFront)
{
    eleves->beforePost = [](db::Dataset &d) {
        if (d.value("Nom").toString().endsWith("!"))
            throw db::Error("لا يقبل الاسم علامة التعجب");
    };
    PupilWindow free(main.get(), *eleves, *source);
    free.setWindowFlag(Qt::Window);
    free.onActivate = [this] { eleves->first(); };
    enum class Taker { Frame, FreeWindow, Command };
    for (Taker taker : {Taker::Frame, Taker::FreeWindow, Taker::Command}) {
        SCOPED_TRACE(int(taker));
        testsupport::click(file->name);
        testsupport::key(Qt::Key_End);
        testsupport::type("!");
        const int otherActivations = other->activations;
        const int freeActivations = free.activations;
        ui::ScriptedInteraction script;
        script.answerMessage();
        switch (taker) {
        case Taker::Frame:
            main->mdiArea()->setActiveSubWindow(other->subWindow());
            break;
        case Taker::FreeWindow:
            testsupport::showActive(&free);
            break;
        case Taker::Command:
            EXPECT_THROW(ui::Form::leaveFront(), db::Abort);
            break;
        }
        testsupport::settle();
        EXPECT_EQ(ui::Form::front(), file);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), file->subWindow());
        EXPECT_EQ(other->activations, otherActivations) << "the other window took the rows";
        EXPECT_EQ(free.activations, freeActivations) << "the free window took the rows";
        EXPECT_FALSE(file->sharedView().isLeft());
        EXPECT_EQ(eleves->state(), db::State::Edit);
        EXPECT_EQ(file->current(), "24/0002");
        EXPECT_EQ(file->name->text(), "مريم!");
        EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].contains("لا يقبل الاسم علامة التعجب"))
            << script.texts()[0].toStdString();
        free.hide();
        // Mended: stored as the other window takes the front.
        testsupport::showActive(main.get());
        testsupport::click(file->name);
        testsupport::key(Qt::Key_Backspace);
        testsupport::type("ة");
        bringToFront(other);
        EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");
        school->execSql("UPDATE Eleves SET Nom='مريم' WHERE Mat='24/0002'");
        eleves->refresh();
        bringToFront(file);
        ASSERT_TRUE(eleves->locate("Mat", "24/0002"));
    }
}

// Another workstation writing as the window leaves for a command: the leave is refused in the
// words every refused leave uses, the command not run, nothing stored, the typing kept.
TEST_F(SharedViewTest, ABusyFileRefusesTheLeaveInTheWordsEveryRefusalUses)
{
    testsupport::click(file->name);
    testsupport::key(Qt::Key_End);
    testsupport::type("ة");
    db::Database station("Station", school->folder());
    station.open();
    station.execSql("BEGIN IMMEDIATE");
    sqlite3_busy_timeout(school->handle(), 100);
    {
        ui::ScriptedInteraction script;
        script.answerMessage();
        EXPECT_THROW(ui::Form::leaveFront(), db::Abort);
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(script.texts().size(), 1);
        const QString told = script.texts()[0];
        EXPECT_TRUE(told.startsWith(QStringLiteral("لم يحفظ ما كتبته في"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("فلم ينفذ الأمر"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("تعذر بدء الكتابة"))) << told.toStdString();
    }
    station.execSql("ROLLBACK");
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(file->name->text(), "مريمة");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
    bringToFront(other);
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة") << "not stored once the file is free";
}

// A value its field refuses, in a box or in a grid cell still open, keeps the window in front:
// the user is told which value was not stored and is back on it.
TEST_F(SharedViewTest, ARefusedValueKeepsTheWindowInFront)
{
    eleves->field("Moy").onValidate = [](db::Field &f) {
        if (f.asFloat() > 20)
            throw db::Error("العلامة تتجاوز 20");
    };
    for (bool inGrid : {false, true}) {
        SCOPED_TRACE(inGrid ? "grid" : "box");
        ui::ScriptedInteraction script;
        script.answerError();
        if (!inGrid)
            script.answerMessage();
        if (inGrid) {
            testsupport::clickCell(file->grid, 1, 2);
            testsupport::type("25");
        } else {
            testsupport::click(file->mark);
            testsupport::type("25");
        }
        main->mdiArea()->setActiveSubWindow(other->subWindow());
        testsupport::settle();
        EXPECT_EQ(ui::Form::front(), file);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), file->subWindow());
        EXPECT_TRUE(stored("24/0002", "Moy").isNull());
        EXPECT_EQ(file->current(), "24/0002");
        const QString told = (script.texts(ui::Request::Kind::Error) + script.texts()).join("\n");
        EXPECT_TRUE(told.contains("العلامة تتجاوز 20")) << told.toStdString();
        // a box's value is named; a cell refused as the focus left it keeps its editor open
        if (!inGrid)
            EXPECT_TRUE(told.contains("'25'")) << told.toStdString();
        auto *focused = qobject_cast<QLineEdit *>(testsupport::focused());
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->text(), "25");
        // mended where the user was sent back
        focused->selectAll();
        testsupport::type("19");
        bringToFront(other);
        EXPECT_DOUBLE_EQ(stored("24/0002", "Moy").toDouble(), 19);
        school->execSql("UPDATE Eleves SET Moy=NULL WHERE Mat='24/0002'");
        eleves->refresh();
        bringToFront(file);
        ASSERT_TRUE(eleves->locate("Mat", "24/0002"));
    }
}

// A mark typed in a grid cell whose editor is still open is stored on its row when another
// window takes the front.
TEST_F(SharedViewTest, AnOpenGridCellIsStoredWhenTheWindowLeaves)
{
    testsupport::clickCell(file->grid, 1, 2);
    testsupport::type("14.5");
    bringToFront(other);
    EXPECT_DOUBLE_EQ(stored("24/0002", "Moy").toDouble(), 14.5);
    EXPECT_TRUE(stored("24/0003", "Moy").toDouble() == 9.75);
    bringToFront(file);
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(file->grid->cellText(1, 2).toDouble(), 14.5);
}

// The frame in front closed: the frame under it comes to the front and shows its own rows.
TEST_F(SharedViewTest, AFrameClosedGivesTheFrontToTheFrameUnderIt)
{
    bringToFront(other);
    EXPECT_EQ(eleves->filter(), "Niv=2");
    other->close();
    testsupport::settle();
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_FALSE(eleves->isFiltered());
    EXPECT_EQ(file->current(), "24/0002");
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
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريمة");

    free.close();
    testsupport::showActive(main.get());
    testsupport::settle();
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_EQ(file->current(), "24/0002");
    EXPECT_EQ(file->name->text(), "مريمة");
    EXPECT_FALSE(eleves->isEditing());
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
    {
        const db::Typing typing; // as a box writes what the user typed
        eleves->setValue("Moy", 2);
    }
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

// Typing the view set aside on a row deleted meanwhile: nothing resumed, even on a new row
// that took the deleted row's number, nothing written elsewhere, and the user told.
TEST_F(SharedViewTest, TypingOnARowDeletedMeanwhileIsNotCarriedElsewhere)
{
    for (bool numberReused : {false, true}) {
        SCOPED_TRACE(numberReused);
        ASSERT_TRUE(eleves->locate("Mat", "24/0003"));
        eleves->edit();
        {
            const db::Typing typing;
            eleves->setValue("Nom", "ليلى");
        }
        file->sharedView().leave();
        const QVariant rowid = school->scalar("SELECT rowid FROM Eleves WHERE Mat='24/0003'", {});
        school->execSql("DELETE FROM Eleves WHERE Mat='24/0003'");
        if (numberReused) {
            school->execSql("INSERT INTO Eleves (rowid, Mat, Nom, Niv) VALUES (:r, '24/0004', "
                            "'سعاد', 2)",
                            {{"r", rowid}});
        }
        eleves->refresh();
        ui::ScriptedInteraction script;
        script.answerMessage();
        file->sharedView().enter();
        EXPECT_FALSE(eleves->isEditing());
        for (const char *mat : {"24/0001", "24/0002", "24/0004"})
            EXPECT_NE(stored(mat, "Nom").toString(), "ليلى") << mat;
        // the typing is not dropped without a word
        EXPECT_EQ(script.remaining(), 0);
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].contains("فلم يحفظ ما كتبته"))
            << script.texts()[0].toStdString();
        school->execSql("DELETE FROM Eleves WHERE Mat='24/0004'");
        school->execSql("INSERT INTO Eleves (Mat, Nom, Niv) VALUES ('24/0003', 'ياسين', 2)");
        eleves->refresh();
    }
}

} // namespace

namespace {

// How the window in front is left.
enum class Way { Frame, Command, Minimise, Close, Quit };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Frame: return "another frame clicked";
    case Way::Command: return "a command";
    case Way::Minimise: return "its frame minimised";
    case Way::Close: return "its frame closed";
    case Way::Quit: return "quitting";
    }
    return "";
}

// What the user put in the new row: nothing, a name typed, a name picked with a button.
enum class Put { Nothing, Typed, Picked };

} // namespace

// Every way of leaving follows one rule: what the user put in a row, typed or picked, is stored
// by the window's own save (the program's defaults with it); a new row holding only the
// program's defaults is stored by none of them, nor by anything after (another command, the
// quit's last saves), and nothing is said.
TEST_F(SharedViewTest, EveryWayOfLeavingStoresWhatTheUserPutInTheRowAndNothingElse)
{
    auto *newButton = new QPushButton("جديد", file);
    auto *picker = new QPushButton("...", file);
    file->layout()->addWidget(newButton);
    file->layout()->addWidget(picker);
    // «جديد»: the program's number and level; the picker writes the user's choice
    file->connectButton(newButton, [this] {
        eleves->insert();
        eleves->setValue("Mat", "24/0009");
        eleves->setValue("Niv", 1);
    });
    file->connectButton(picker, [this] { eleves->setValue("Nom", "مختار"); });
    int saves = 0;
    ui::setOwnSave(*file, *eleves, [this, &saves] {
        ++saves;
        eleves->post();
    });
    testsupport::settle();
    const auto count = [this] {
        return school->scalar("SELECT count(*) FROM Eleves WHERE Mat='24/0009'", {}).toInt();
    };
    for (Way way : {Way::Frame, Way::Command, Way::Minimise, Way::Close, Way::Quit}) {
        for (Put put : {Put::Nothing, Put::Typed, Put::Picked}) {
            SCOPED_TRACE(std::string(wayName(way)) + ", " + std::to_string(int(put)));
            ui::ScriptedInteraction script;
            bringToFront(file);
            testsupport::click(newButton);
            ASSERT_EQ(eleves->state(), db::State::Insert);
            if (put == Put::Typed) {
                testsupport::click(file->name);
                testsupport::type("سلمى");
            } else if (put == Put::Picked) {
                testsupport::click(picker);
            }
            saves = 0;
            switch (way) {
            case Way::Frame:
                main->mdiArea()->setActiveSubWindow(other->subWindow());
                break;
            case Way::Command:
                ui::Form::leaveFront();
                // the command's neutral state stores what is still in edit
                eleves->checkBrowseMode();
                break;
            case Way::Minimise:
                file->subWindow()->showMinimized();
                break;
            case Way::Close:
                file->close();
                break;
            case Way::Quit:
                ASSERT_TRUE(ui::leaveRefusalsEverywhere());
                ASSERT_TRUE(ui::Form::storeTypingInFront());
                EXPECT_TRUE(ui::Form::postLeftTyping().isEmpty());
                break;
            }
            testsupport::settle();
            const QString name = put == Put::Typed ? "سلمى" : "مختار";
            if (put == Put::Nothing) {
                EXPECT_EQ(count(), 0) << "a row nobody put anything in was stored";
                EXPECT_EQ(saves, 0);
            } else {
                EXPECT_EQ(count(), 1);
                EXPECT_EQ(stored("24/0009", "Nom").toString(), name);
                EXPECT_EQ(saves, 1) << "not stored by the window's own save";
            }
            EXPECT_EQ(script.texts().size(), 0) << script.texts().join("\n").toStdString();
            // what is left after: another window's moves, a command's neutral state, the quit's
            // last saves store nothing more
            if (way == Way::Minimise || way == Way::Close) {
                EXPECT_NE(ui::Form::front(), file);
                file->showForm();
                testsupport::settle();
            } else if (way == Way::Command) {
                file->activate();
            } else if (way == Way::Frame) {
                bringToFront(file);
            }
            if (way != Way::Quit)
                EXPECT_EQ(ui::Form::front(), file);
            if (put == Put::Nothing && way != Way::Quit) {
                // back: the new row still waits for the user
                EXPECT_EQ(eleves->state(), db::State::Insert);
                EXPECT_EQ(eleves->value("Mat").toString(), "24/0009");
            }
            if (eleves->isEditing() && !db::hasUserInput(*eleves))
                eleves->cancel();
            EXPECT_FALSE(eleves->isEditing());
            school->execSql("DELETE FROM Eleves WHERE Mat='24/0009'");
            eleves->refresh();
        }
    }
}

// Left by a minimise or a close with what cannot be stored, the window comes back in front as
// the user had it, the user told why; nothing stored.
TEST_F(SharedViewTest, WhatCannotBeStoredBringsTheMinimisedOrClosedWindowBack)
{
    eleves->beforePost = [](db::Dataset &d) {
        if (d.value("Nom").toString().endsWith("!"))
            throw db::Error("لا يقبل الاسم علامة التعجب");
    };
    for (bool minimise : {true, false}) {
        SCOPED_TRACE(minimise ? "minimised" : "closed");
        bringToFront(file);
        testsupport::click(file->name);
        testsupport::key(Qt::Key_End);
        testsupport::type("!");
        ui::ScriptedInteraction script;
        script.answerMessage();
        if (minimise)
            file->subWindow()->showMinimized();
        else
            file->close();
        testsupport::settle();
        EXPECT_FALSE(file->subWindow()->isMinimized());
        EXPECT_TRUE(file->isVisible());
        EXPECT_EQ(ui::Form::front(), file);
        EXPECT_EQ(main->mdiArea()->activeSubWindow(), file->subWindow());
        EXPECT_EQ(eleves->state(), db::State::Edit);
        EXPECT_EQ(file->name->text(), "مريم!");
        EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
        ASSERT_EQ(script.texts().size(), 1);
        EXPECT_TRUE(script.texts()[0].contains("لا يقبل الاسم علامة التعجب"))
            << script.texts()[0].toStdString();
        eleves->cancel();
    }
}

// What the user put in two rows the window shows is stored whole or not at all as it leaves:
// the second refused, the first stored is taken back, both are back in edit with what was in
// them, and the user is told that nothing was stored.
TEST_F(SharedViewTest, TwoRowsLeftAreStoredWholeOrNotAtAll)
{
    file->sharedView().watch(*matieres, "Code");
    eleves->beforePost = [](db::Dataset &d) {
        if (d.value("Nom").toString().endsWith("!"))
            throw db::Error("لا يقبل الاسم علامة التعجب");
    };
    const auto subject = [this] {
        return school->scalar("SELECT Nom FROM Matieres WHERE Code=10", {}).toString();
    };
    const QString subjectBefore = subject();
    ASSERT_TRUE(matieres->locate("Code", 10));
    {
        // the subject renamed by a button of the window's, the pupil's name typed
        const db::HandlerRun button;
        matieres->edit();
        matieres->setValue("Nom", "الرياضيات 1");
    }
    testsupport::click(file->name);
    testsupport::key(Qt::Key_End);
    testsupport::type("!");
    ui::ScriptedInteraction script;
    script.answerMessage();
    main->mdiArea()->setActiveSubWindow(other->subWindow());
    testsupport::settle();
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_EQ(subject(), subjectBefore) << "half of what was left stored";
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
    EXPECT_EQ(matieres->state(), db::State::Edit);
    EXPECT_EQ(matieres->value("Nom").toString(), "الرياضيات 1");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(file->name->text(), "مريم!");
    ASSERT_EQ(script.texts().size(), 1);
    EXPECT_TRUE(script.texts()[0].contains("لم يحفظ")) << script.texts()[0].toStdString();

    // mended, both are stored as it leaves
    testsupport::click(file->name);
    testsupport::key(Qt::Key_Backspace);
    bringToFront(other);
    EXPECT_EQ(subject(), "الرياضيات 1");
    EXPECT_EQ(stored("24/0002", "Nom").toString(), "مريم");
    EXPECT_FALSE(matieres->isEditing());
}
