#include "UiTest.h"

#include "platform/db/Error.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/ScreenRoom.h"
#include "platform/ui/ScriptedInteraction.h"
#include "tests/support/UserInput.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QScreen>
#include <QTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QWindow>

using ui::Form;
using ui::ModalResult::Cancel;
using ui::ModalResult::Ok;

namespace {

// A dialog as the forms build them: an edit, "موافق (Entr)" and "إلغاء (Esc)".
class Dialog : public Form
{
public:
    explicit Dialog(QWidget *parent = nullptr)
        : Form(parent)
    {
        setObjectName("TSC_Dialog1");
        auto *layout = new QHBoxLayout(this);
        edit = new QLineEdit(this);
        ok = new QPushButton("موافق (Entr)", this);
        cancel = new QPushButton("إلغاء (Esc)", this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        connectButton(ok, [this] { okHandler(); }, Ok);
        connectButton(cancel, {}, Cancel);
        addColorTarget(ok);
    }

    QLineEdit *edit;
    QPushButton *ok;
    QPushButton *cancel;
    std::function<void()> okHandler = [] {};
    std::function<void()> onActivate = [] {};
    bool allowClose = true;
    int activations = 0;
    QStringList events;

protected:
    void formShow() override { events << "show"; }
    void formActivate() override
    {
        ++activations;
        events << "activate";
        onActivate();
    }
    bool formCloseQuery() override { return allowClose; }
    void formClose(CloseAction &) override { events << "close"; }
};

void press(QWidget *target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

using FormTest = UiTest;

TEST_F(FormTest, TakesTheInterfaceColourOnEveryActivation)
{
    ui::setInterfaceColorText("14740203");
    Dialog dialog;
    dialog.show();
    EXPECT_EQ(dialog.activations, 1);
    EXPECT_EQ(dialog.color(), QColor(235, 234, 224));
    EXPECT_EQ(dialog.ok->palette().color(QPalette::Button), QColor(235, 234, 224));
    // Another window of the program took the front; the main window changed the colour
    // meanwhile.
    QApplication::setActiveWindow(&dialog);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ui::setInterfaceColorText("$00C5D8EB"); // RGB 235, 216, 197
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.activations, 2);
    EXPECT_EQ(dialog.color(), QColor(235, 216, 197));
    EXPECT_EQ(dialog.events.first(), "show");
    // Back from its own prompt, or from another program, the window was in use all along.
    QDialog prompt(&dialog);
    prompt.show();
    QApplication::setActiveWindow(&prompt);
    prompt.hide();
    QApplication::setActiveWindow(&dialog);
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.activations, 2);
    ui::setInterfaceColorText({});
}

TEST_F(FormTest, EnterClicksTheEntrButtonAndEscTheEscButton)
{
    ui::ScriptedInteraction script;
    int okClicks = 0;
    {
        Dialog dialog;
        dialog.okHandler = [&] { ++okClicks; };
        script.answerModal(-1, [&](QDialog &) { press(dialog.edit, Qt::Key_Return); });
        EXPECT_EQ(dialog.showModal(), Ok);
        EXPECT_EQ(okClicks, 1);
        EXPECT_FALSE(dialog.isVisible());
    }
    {
        Dialog dialog;
        dialog.okHandler = [&] { ++okClicks; };
        script.answerModal(-1, [&](QDialog &) { press(dialog.edit, Qt::Key_Escape); });
        EXPECT_EQ(dialog.showModal(), Cancel);
        EXPECT_EQ(okClicks, 1);
        EXPECT_EQ(dialog.events.last(), "close");
    }
}

TEST_F(FormTest, EnterMovesToTheNextControlOnlyWhenAskedAndNoDefaultButton)
{
    Form form;
    auto *layout = new QHBoxLayout(&form);
    auto *first = new QLineEdit(&form);
    auto *second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    form.show();
    first->setFocus();
    press(first, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), first); // off by default

    form.setEnterMovesFocus(true);
    press(first, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), second);

    // A default button takes Enter first.
    Form dialog;
    auto *edit = new QLineEdit(&dialog);
    auto *next = new QLineEdit(&dialog);
    auto *ok = new QPushButton("موافق (Entr)", &dialog);
    auto *column = new QHBoxLayout(&dialog);
    column->addWidget(edit);
    column->addWidget(next);
    column->addWidget(ok);
    int clicks = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
    dialog.setEnterMovesFocus(true);
    dialog.show();
    edit->setFocus();
    press(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialog.focusWidget(), edit);
}

TEST_F(FormTest, EscWithoutCancelButtonKeepsTheWindowOpen)
{
    Form form;
    auto *edit = new QLineEdit(&form);
    form.show();
    press(edit, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormTest, ModalResultAndCloseQuery)
{
    ui::ScriptedInteraction script;
    Dialog dialog;
    // The handler takes the result back: the window stays open.
    dialog.okHandler = [&] { dialog.setModalResult(ui::ModalResult::None); };
    script.answerModal(Cancel, [&](QDialog &) {
        dialog.ok->click();
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(dialog.showModal(), Cancel);

    // A refused close keeps the window; the script then closes it when allowed.
    dialog.okHandler = [] {};
    script.answerModal(Cancel, [&](QDialog &) {
        dialog.allowClose = false;
        dialog.ok->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.allowClose = true;
    });
    EXPECT_EQ(dialog.showModal(), Cancel);
    EXPECT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].kind, ui::Request::Kind::Modal);
    EXPECT_EQ(script.requests()[0].window, "TSC_Dialog1");
}

TEST_F(FormTest, HandlerErrorsShowTheErrorBoxAndAbortIsSilent)
{
    ui::ScriptedInteraction script;
    script.answerError();
    Dialog dialog;
    dialog.okHandler = [] { throw db::Error("Key violation."); };
    dialog.onActivate = [] { db::abort(); };
    dialog.show();
    dialog.ok->click();
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, "Key violation.");
    EXPECT_EQ(script.requests()[0].window, "TSC_Dialog1");
    // As with the old buttons, the result set before the failed handler still closes.
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FormTest, MdiChildLivesInTheMainFrameAndSurvivesClosing)
{
    ui::MainWindow main;
    main.show();
    Dialog *child = new Dialog(&main);
    child->setMdiChild(true);
    child->showForm();
    ASSERT_NE(child->subWindow(), nullptr);
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(child->subWindow()->isVisible());
    EXPECT_GE(child->activations, 1);

    // Closing an MDI child minimises it; the window object stays.
    child->subWindow()->close();
    EXPECT_TRUE(child->subWindow()->isMinimized());
    EXPECT_EQ(main.mdiArea()->subWindowList().size(), 1);
    child->hideForm();
    EXPECT_FALSE(child->subWindow()->isVisible());
    child->showForm();
    EXPECT_TRUE(child->subWindow()->isVisible());
}

// Ctrl+F4 closes the window in front inside the main window, as its close button does, and
// only that one: a frame of the main window, then a window of the program over it.
TEST_F(FormTest, CtrlF4ClosesTheFrontWindowInsideTheMainWindow)
{
    ui::MainWindow main;
    main.resize(900, 700);
    testsupport::showActive(&main);
    Dialog *back = new Dialog(&main);
    back->setMdiChild(true);
    back->showForm();
    Dialog *front = new Dialog(&main);
    front->setMdiChild(true);
    front->showForm();
    // Maximised, as the windows opened over the home screen are.
    front->subWindow()->showMaximized();
    testsupport::click(front->edit);
    ASSERT_EQ(testsupport::focused(), front->edit);
    ASSERT_EQ(main.mdiArea()->activeSubWindow(), front->subWindow());

    testsupport::key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(front->subWindow()->isMinimized());
    EXPECT_TRUE(front->events.contains("close"));
    EXPECT_FALSE(back->subWindow()->isMinimized());
    EXPECT_FALSE(back->events.contains("close"));

    // A window of the program of its own over the main window.
    Dialog over(&main);
    over.setWindowFlag(Qt::Window);
    testsupport::showActive(&over);
    testsupport::click(over.edit);
    ASSERT_EQ(testsupport::focused(), over.edit);
    testsupport::key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(over.isVisible());
    EXPECT_TRUE(over.events.contains("close"));
    EXPECT_FALSE(back->events.contains("close"));
    EXPECT_TRUE(main.isVisible());
}

TEST_F(FormTest, ClosedMdiChildComesBackAsFirstOpened)
{
    ui::MainWindow main;
    main.resize(900, 700);
    main.show();
    // The home screen fills the frame; a window opened over it opens maximised too, another
    // one the user put back to its own size.
    Dialog *home = new Dialog(&main);
    home->setMdiChild(true);
    home->showForm();
    home->subWindow()->showMaximized();
    Dialog *maximised = new Dialog(&main);
    maximised->setMdiChild(true);
    maximised->showForm();
    EXPECT_TRUE(maximised->subWindow()->isMaximized());
    Dialog *normal = new Dialog(&main);
    normal->setMdiChild(true);
    normal->showForm();
    normal->subWindow()->showNormal();
    normal->subWindow()->setGeometry(20, 30, 320, 200);
    const QRect normalGeometry = normal->subWindow()->geometry();

    for (Dialog *child : {maximised, normal}) {
        child->subWindow()->close();
        ASSERT_TRUE(child->subWindow()->isMinimized());
        child->showForm();
        EXPECT_FALSE(child->subWindow()->isMinimized());
        EXPECT_TRUE(child->subWindow()->isVisible());
        EXPECT_EQ(main.mdiArea()->activeSubWindow(), child->subWindow());
    }
    EXPECT_TRUE(maximised->subWindow()->isMaximized());
    EXPECT_FALSE(normal->subWindow()->isMaximized());
    EXPECT_EQ(normal->subWindow()->geometry(), normalGeometry);

    // Minimised by the user, then closed: still as first opened.
    maximised->subWindow()->showMinimized();
    maximised->subWindow()->close();
    maximised->showForm();
    EXPECT_TRUE(maximised->subWindow()->isMaximized());
    EXPECT_FALSE(maximised->subWindow()->isMinimized());
    // The windows opened and closed over the home screen never took its size away.
    EXPECT_TRUE(home->subWindow()->isMaximized());
}

TEST_F(FormTest, CentredOnTheMainWindow)
{
    ui::MainWindow main;
    main.setGeometry(100, 100, 800, 600);
    main.show();
    Form form(&main);
    form.resize(200, 100);
    form.setPosition(Form::Position::MainFormCenter);
    form.show();
    // Its frame centred, the title bar it gets from the window manager counted.
    const QRect frame = form.geometry().marginsAdded(ui::frameMargins(form));
    EXPECT_LE((frame.center() - main.frameGeometry().center()).manhattanLength(), 2);
}

// A window the program gives no title shows a blank title bar, not the program's name.
TEST_F(FormTest, AnUntitledWindowHasABlankTitleBar)
{
    Form untitled;
    untitled.show();
    ASSERT_TRUE(untitled.windowHandle());
    EXPECT_FALSE(untitled.windowHandle()->title().isEmpty());
    EXPECT_TRUE(untitled.windowHandle()->title().trimmed().isEmpty());
    EXPECT_TRUE(untitled.windowTitle().isEmpty());
    Form titled;
    titled.setWindowTitle(QStringLiteral("المادة"));
    titled.show();
    EXPECT_EQ(titled.windowHandle()->title(), QStringLiteral("المادة"));
}

TEST_F(FormTest, CentredOnTheScreenAtEachShow)
{
    Form form;
    form.resize(300, 150);
    form.move(0, 0);
    form.setPosition(Form::Position::ScreenCenter);
    form.show();
    const QPoint screenCentre = form.screen()->availableGeometry().center();
    // Its frame centred, the title bar it gets from the window manager counted.
    const auto frameCentre = [&form] {
        return form.geometry().marginsAdded(ui::frameMargins(form)).center();
    };
    EXPECT_LE((frameCentre() - screenCentre).manhattanLength(), 2);
    // Moved away and shown again, it comes back to the centre.
    form.hide();
    form.move(0, 0);
    form.show();
    EXPECT_LE((frameCentre() - screenCentre).manhattanLength(), 2);
}

namespace {

// A window that takes F2 and F8 before its controls, as the entry windows do.
class KeyWindow : public Form
{
public:
    KeyWindow()
    {
        edit = new QLineEdit(this);
        setKeyPreview(true);
    }
    QLineEdit *edit;
    QStringList keys;

protected:
    bool formKeyDown(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_F2) {
            keys << "F2";
            return true;
        }
        if (event->key() == Qt::Key_F8)
            throw std::runtime_error("F8 refused");
        return false;
    }
};

} // namespace

TEST_F(FormTest, KeyPreviewSeesKeysBeforeTheControls)
{
    ui::ScriptedInteraction script;
    script.answerError();
    KeyWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    window.edit->setFocus();
    if (!window.edit->hasFocus())
        GTEST_SKIP() << "no keyboard focus on this platform";
    press(window.edit, Qt::Key_F2);
    press(window.edit, Qt::Key_F8);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(window.edit, &a);
    EXPECT_EQ(window.keys, QStringList{"F2"});
    EXPECT_EQ(window.edit->text(), "a");
    EXPECT_EQ(script.texts(ui::Request::Kind::Error), QStringList{"F8 refused"});
}

TEST_F(FormTest, BorderVariants)
{
    Form form;
    form.setBorder(Form::Border::None);
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    form.setBorder(Form::Border::NoTitleButtons);
    EXPECT_TRUE(form.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    form.setBorder(Form::Border::Fixed);
    form.resize(300, 200);
    form.show();
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
}

// Shown modally, a window offers no way to hide it (nothing else of the program would take a
// click); shown again as a free window, it may be minimised again. Minimised all the same (by
// the window manager), it comes straight back.
TEST_F(FormTest, AModalWindowCannotBeMinimised)
{
    Form form;
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    Qt::WindowFlags whileModal;
    ui::ScriptedInteraction script;
    script.answerModal(Ok, [&whileModal](QDialog &dialog) {
        whileModal = dialog.windowFlags();
    });
    EXPECT_EQ(form.showModal(), Ok);
    // (a window manager leaves a button out only of a window whose buttons are customised)
    EXPECT_TRUE(whileModal & Qt::CustomizeWindowHint);
    EXPECT_FALSE(whileModal & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(whileModal & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(whileModal & Qt::WindowTitleHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.isModalShowing());

    bool cameBack = false;
    QTimer::singleShot(0, &form, [&form, &cameBack] {
        form.setWindowState(Qt::WindowMinimized);
        QTimer::singleShot(50, &form, [&form, &cameBack] {
            cameBack = !form.isMinimized();
            form.reject();
        });
    });
    ui::ScriptedInteraction shown;
    shown.answerModal(Cancel, [](QDialog &dialog) { dialog.exec(); });
    form.showModal();
    EXPECT_TRUE(cameBack) << "left minimised while modal";
}
