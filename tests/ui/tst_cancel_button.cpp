// A window's own cancel button is a way out of what its boxes and cells hold unwritten, as Esc
// there is: the click on it neither writes nor tells a refused value, and goes on to the button.
#include "DataFixture.h"

#include "platform/db/Error.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/RowCancel.h"
#include "tests/support/UserInput.h"

#include <QFormLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

using testsupport::click;
using testsupport::focused;
using testsupport::settle;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A pupil's mark, birth date and remark, his row in a grid, a save and a cancel button, named
// the cancel of the pupil's row unless told otherwise.
class EntryWindow : public ui::Form
{
public:
    EntryWindow(db::DataSource &source, const QString &cancelCaption, QWidget *parent = nullptr,
                bool named = true)
        : ui::Form(parent)
    {
        auto *form = new QFormLayout(this);
        mark = new ui::DbEdit(&source, "Moy", this);
        form->addRow(u("المعدل :"), mark);
        date = new ui::DbDateEdit(&source, "Dtness", this);
        form->addRow(u("تاريخ الإزدياد :"), date);
        remark = new ui::DbMemo(&source, "Obs", this);
        remark->setFixedHeight(50);
        form->addRow(u("ملاحظة :"), remark);
        grid = new ui::DbGrid(&source, this);
        grid->setColumns({{"Mat", "الرقم", 80}, {"Moy", "المعدل", 60}});
        form->addRow(grid);
        save = new QPushButton(u("تسجيل"), this);
        form->addRow(save);
        cancel = new QPushButton(cancelCaption, this);
        form->addRow(cancel);
        db::Dataset *rows = source.dataset();
        connectButton(save, [rows] {
            if (rows->isEditing())
                rows->post();
        });
        connectButton(cancel, [this, rows] {
            ++cancels;
            if (cancelsRow && rows->isEditing())
                rows->cancel();
        });
        if (named)
            ui::setRowCancel(cancel, *rows);
    }

    ui::DbEdit *mark;
    ui::DbDateEdit *date;
    ui::DbMemo *remark;
    ui::DbGrid *grid;
    QPushButton *save;
    QPushButton *cancel;
    int cancels = 0;
    bool cancelsRow = true; // as the program's cancel buttons do
};

class CancelButtonTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        eleves->field("Moy").onValidate = [](db::Field &f) {
            if (f.asFloat() > 20)
                throw db::Error(u("المعدل لا يتجاوز 20"));
        };
        eleves->field("Obs").onValidate = [](db::Field &f) {
            if (f.asString().contains(QLatin1Char('x')))
                throw db::Error(u("حرف غير مقبول في الملاحظة"));
        };
    }
    void TearDown() override
    {
        window.reset();
        DataTest::TearDown();
    }

    EntryWindow &open(const QString &cancelCaption, bool named = true)
    {
        window.reset();
        eleves->first();
        window = std::make_unique<EntryWindow>(*source, cancelCaption, nullptr, named);
        window->resize(420, 520);
        testsupport::showActive(window.get());
        return *window;
    }

    std::unique_ptr<EntryWindow> window;
};

// Where the user types: a box, or the mark cell of the pupil's row in the grid.
struct Place
{
    const char *name;
    const char *typed;  // a value its field refuses
    const char *shown;  // the stored value, shown again once dropped
    const char *column; // stored there
    std::function<QWidget *(EntryWindow &)> open; // clicked; what has the focus
    std::function<QString(EntryWindow &)> text;
};

QList<Place> places()
{
    return {
        {"mark box", "25", "12.5", "Moy",
         [](EntryWindow &w) -> QWidget * {
             click(w.mark);
             return w.mark;
         },
         [](EntryWindow &w) { return w.mark->text(); }},
        {"date box", "31022012", "05/03/2011", "Dtness",
         [](EntryWindow &w) -> QWidget * {
             click(w.date);
             return w.date;
         },
         [](EntryWindow &w) { return w.date->text(); }},
        {"remark box", "x", "", "Obs",
         [](EntryWindow &w) -> QWidget * {
             click(w.remark);
             return w.remark;
         },
         [](EntryWindow &w) { return w.remark->toPlainText(); }},
        {"grid cell", "25", "12.5", "Moy",
         [](EntryWindow &w) -> QWidget * {
             testsupport::clickCell(w.grid, 0, 1);
             return w.grid;
         },
         [](EntryWindow &w) { return w.grid->cellText(0, 1); }},
    };
}

// Inside `place`, or the place itself (a grid's cell editor).
bool within(QWidget *place, QWidget *widget)
{
    return widget && (widget == place || place->isAncestorOf(widget));
}

} // namespace

// A value refused as «تسجيل» was clicked, or not yet written: «إلغاء» drops it without a word,
// its handler runs, the row is back in browse with what is stored, and nothing is stored.
TEST_F(CancelButtonTest, TheWindowsCancelDropsARefusedValueWithoutAWord)
{
    for (const Place &place : places()) {
        for (bool savedFirst : {true, false}) {
            SCOPED_TRACE(std::string(place.name) + (savedFirst ? ", saved first" : ""));
            EntryWindow &w = open(u("إلغاء"));
            const QVariant before = stored("24/0001", place.column);
            QWidget *box = place.open(w);
            ASSERT_TRUE(within(box, focused()));
            testsupport::type(u(place.typed));
            ui::ScriptedInteraction script;
            if (savedFirst) {
                script.answerError();
                click(w.save);
                ASSERT_EQ(script.remaining(), 0) << "the refusal was not told";
                EXPECT_EQ(script.requests().size(), 1);
                EXPECT_TRUE(within(box, focused())) << "not back on the refused value";
                EXPECT_EQ(eleves->state(), db::State::Edit);
            }
            click(w.cancel);
            EXPECT_EQ(script.requests().size(), savedFirst ? 1 : 0)
                << script.texts(ui::Request::Kind::Error).join(u("\n")).toStdString();
            EXPECT_EQ(w.cancels, 1) << "the click did not reach the button";
            EXPECT_EQ(eleves->state(), db::State::Browse);
            EXPECT_EQ(place.text(w), u(place.shown));
            EXPECT_EQ(stored("24/0001", place.column), before);
            EXPECT_EQ(focused(), w.cancel);
            EXPECT_EQ(w.grid->refusedEditor(), nullptr);
            // nothing comes back later either
            settle();
            EXPECT_EQ(focused(), w.cancel);
            EXPECT_EQ(script.requests().size(), savedFirst ? 1 : 0);
        }
    }
}

// A cancel button whose handler leaves the row alone: the typing is dropped and the row that
// only this typing put in edit is back in browse, as after Esc; typing written before in another
// box stays for the window to keep or drop.
TEST_F(CancelButtonTest, ACancelThatLeavesTheRowEndsWhatTheDroppedTypingBegan)
{
    for (const Place &place : places()) {
        SCOPED_TRACE(place.name);
        EntryWindow &w = open(u("إلغاء (Esc)"));
        w.cancelsRow = false;
        ui::ScriptedInteraction script;
        place.open(w);
        testsupport::type(u(place.typed));
        click(w.cancel);
        EXPECT_EQ(w.cancels, 1);
        EXPECT_TRUE(script.requests().isEmpty());
        EXPECT_EQ(eleves->state(), db::State::Browse);
        EXPECT_EQ(place.text(w), u(place.shown));
    }
    // a date typed and written first: only the mark's typing goes
    EntryWindow &w = open(u("إلغاء (Esc)"));
    w.cancelsRow = false;
    ui::ScriptedInteraction script;
    click(w.date);
    testsupport::type(u("16032026"));
    click(w.mark);
    testsupport::key(Qt::Key_End);
    testsupport::type(u("5"));
    EXPECT_EQ(w.mark->text(), u("12.55"));
    click(w.cancel);
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(w.mark->text(), u("12.5"));
    EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 12.5);
    EXPECT_EQ(eleves->field("Dtness").asDate(), QDate(2026, 3, 16));
}

// Which buttons are a window's cancel: the one it names the cancel of the row, whatever its
// caption; a button it does not name, «إلغاء» or not (a panel's «إلغاء» that only hides the
// panel, a close button), is left as the save is, the value refused as it is left, the user
// back on it.
TEST_F(CancelButtonTest, OnlyTheButtonTheWindowNamesDropsTheTyping)
{
    struct Case
    {
        const char *caption;
        bool named;
    };
    const Case cases[] = {
        {"إلغاء", true},
        {"إلغاء (Esc)", true},
        {"إلغاء F10", true},
        {"إلغــــاء", true},
        {"رجوع", true}, // named, its caption does not matter
        {"إلغاء", false}, // a panel's «إلغاء» that only hides the panel
        {"إلغاء (Esc)", false},
        {"خروج (Esc)", false}, // the window's Esc button, which closes it
        {"إغــــلاق (Esc)", false},
        {"إلغاء الغياب (F5)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.caption) + (c.named ? ", named" : ", not named"));
        EntryWindow &w = open(u(c.caption), c.named);
        w.cancelsRow = c.named; // the others do something else
        ui::ScriptedInteraction script;
        if (!c.named)
            script.answerError();
        click(w.mark);
        testsupport::key(Qt::Key_A, Qt::ControlModifier);
        testsupport::type(u("25"));
        click(w.cancel);
        EXPECT_EQ(w.cancels, 1);
        EXPECT_EQ(script.remaining(), 0);
        if (c.named) {
            EXPECT_TRUE(script.requests().isEmpty());
            EXPECT_EQ(w.mark->text(), u("12.5"));
            EXPECT_EQ(focused(), w.cancel);
        } else {
            EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                      QStringList{u("المعدل لا يتجاوز 20")});
            EXPECT_EQ(w.mark->text(), u("25"));
            EXPECT_EQ(focused(), w.mark);
            testsupport::key(Qt::Key_Escape); // dropped before the window goes
        }
        EXPECT_DOUBLE_EQ(stored("24/0001", "Moy").toDouble(), 12.5);
    }
}

// A button named the cancel of another dataset's row is no cancel of this one: the value typed
// here is written as any click writes it, and stored by the save.
TEST_F(CancelButtonTest, ACancelOfAnotherRowLeavesThisRowsTyping)
{
    for (const char *where : {"mark box", "grid cell"}) {
        SCOPED_TRACE(where);
        EntryWindow &w = open(u("إلغاء"), false);
        w.cancelsRow = false;
        db::Table other(school.get(), "Matieres");
        other.open();
        ui::setRowCancel(w.cancel, other);
        ui::ScriptedInteraction script;
        if (QLatin1String(where) == QLatin1String("mark box")) {
            click(w.mark);
            testsupport::key(Qt::Key_A, Qt::ControlModifier);
        } else {
            testsupport::clickCell(w.grid, 0, 1);
        }
        testsupport::type(u("15"));
        click(w.cancel);
        EXPECT_EQ(w.cancels, 1);
        EXPECT_TRUE(script.requests().isEmpty());
        EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 15);
        click(w.save);
        EXPECT_DOUBLE_EQ(stored("24/0001", "Moy").toDouble(), 15);
    }
}

// Tab passing over the cancel button is no cancel: the typing is written as on any Tab.
TEST_F(CancelButtonTest, TabOntoTheCancelButtonWritesTheTyping)
{
    EntryWindow &w = open(u("إلغاء"));
    QWidget::setTabOrder(w.mark, w.cancel);
    ui::ScriptedInteraction script;
    click(w.mark);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("15"));
    testsupport::key(Qt::Key_Tab);
    ASSERT_EQ(focused(), w.cancel);
    EXPECT_EQ(w.cancels, 0);
    EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 15);
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_TRUE(script.requests().isEmpty());
}

// The «إلغاء» of another frame of the main window is not this window's: clicked, it takes the
// front, and what was typed here is stored, as for any other window.
TEST_F(CancelButtonTest, AnotherFramesCancelStoresTheTypingAsAnyOtherWindow)
{
    ui::MainWindow main;
    main.resize(1000, 700);
    testsupport::showActive(&main);
    eleves->first();
    auto *file = new EntryWindow(*source, u("إلغاء"), &main);
    file->setMdiChild(true);
    file->showForm();
    auto *other = new EntryWindow(*source, u("إلغاء"), &main);
    other->cancelsRow = false;
    other->setMdiChild(true);
    other->showForm();
    main.mdiArea()->tileSubWindows();
    main.mdiArea()->setActiveSubWindow(file->subWindow());
    settle();
    ASSERT_EQ(ui::Form::front(), file);
    ui::ScriptedInteraction script;
    click(file->mark);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("15"));
    click(other->cancel);
    EXPECT_EQ(ui::Form::front(), other);
    EXPECT_DOUBLE_EQ(stored("24/0001", "Moy").toDouble(), 15);
    EXPECT_TRUE(script.requests().isEmpty());
}

// A prompt's date box, bound to no field: its «إلغاء (Esc)» closes the prompt over a text that
// is no date without a word, the date it had kept; another button leaves it refused, told.
TEST_F(CancelButtonTest, APromptsCancelClosesItOverADateThatIsNone)
{
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "ok");
        ui::Form prompt;
        auto *form = new QFormLayout(&prompt);
        auto *date = new ui::DateEdit(&prompt);
        date->setDate(QDate(2026, 3, 16));
        form->addRow(u("من :"), date);
        auto *ok = new QPushButton(u("موافق"), &prompt);
        auto *quit = new QPushButton(u("إلغاء (Esc)"), &prompt);
        form->addRow(ok);
        form->addRow(quit);
        prompt.connectButton(ok, {});
        prompt.connectButton(quit, {}, ui::ModalResult::Cancel);
        testsupport::showActive(&prompt);
        ui::ScriptedInteraction script;
        if (!cancel)
            script.answerError();
        click(date);
        testsupport::type(u("31022026"));
        click(cancel ? quit : ok);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.requests().size(), cancel ? 0 : 1);
        EXPECT_EQ(date->date(), QDate(2026, 3, 16));
        if (cancel) {
            EXPECT_FALSE(prompt.isVisible());
            EXPECT_EQ(prompt.modalResult(), ui::ModalResult::Cancel);
            EXPECT_EQ(date->text(), u("16/03/2026"));
        } else {
            EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                      QStringList{ui::DateEdit::refusalText(u("31/02/2026"))});
            EXPECT_EQ(date->text(), u("31/02/2026"));
        }
    }
}
