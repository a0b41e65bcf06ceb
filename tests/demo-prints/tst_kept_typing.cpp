// What a user typed in a window that stays open, when another window, a free window, a command
// or quitting takes the front: stored on the record the window showed, never on another one,
// never lost without a word.
#include "tests/demo-prints/DemoPrintsTest.h"

#include "data/Data1.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/Refusals.h"
#include "platform/db/Typing.h"
#include "shell/Program.h"
#include "pupils/Entrees1.h"
#include "pupils/Rech1.h"
#include "pupils/Sorties1.h"
#include "pupils/eleve1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/matHor1.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QFocusEvent>
#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstring>

namespace {

using testsupport::click;
using testsupport::key;
using testsupport::settle;
using testsupport::type;

// A cautious user who keeps what the program told him.
class TellingUser : public CautiousUser
{
public:
    QStringList told;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        if (request.kind == ui::Request::Kind::Message || request.kind == ui::Request::Kind::Error)
            told << request.text;
        return CautiousUser::respond(request);
    }
};

// A user who takes the number dialog of «جديد» as it proposes and makes, in the next picker or
// dialog, the choice the test gives him.
class NewRowUser : public TellingUser
{
public:
    std::function<void(QDialog &)> choose;

protected:
    ui::Answer respond(ui::Request &request) override
    {
        if (request.kind == ui::Request::Kind::Modal) {
            if (auto *dialog = qobject_cast<QDialog *>(request.widget); dialog && choose)
                std::exchange(choose, {})(*dialog);
            ui::Answer answer;
            answer.result = ui::ModalResult::Ok;
            return answer;
        }
        return TellingUser::respond(request);
    }
};

// Who takes the front while the typing waits.
enum class Taker { Frame, FreeWindow, Command, SameCommand, Quitting };

const char *takerName(Taker taker)
{
    switch (taker) {
    case Taker::Frame: return "another frame";
    case Taker::FreeWindow: return "a free window";
    case Taker::Command: return "a command";
    case Taker::SameCommand: return "the window's own command";
    case Taker::Quitting: return "quitting";
    }
    return "";
}

// How the window in front is left.
enum class Way { Frame, Command, Minimise, Close, Quit };

const char *wayName(Way way)
{
    switch (way) {
    case Way::Frame: return "a click on another frame";
    case Way::Command: return "a command";
    case Way::Minimise: return "its frame minimised";
    case Way::Close: return "its frame closed";
    case Way::Quit: return "quitting";
    }
    return "";
}

// One box of a window that stays open, and where what is typed there is stored.
struct Box
{
    const char *name;
    const char *command;                       // opens the window
    std::function<ui::Form *()> window;
    std::function<QString()> record;           // chooses a record; its key
    std::function<QWidget *(ui::Form &)> open; // the page shown, the box returned
    const char *stored;                        // what the record holds, by :m
    const char *others;                        // every other record's values, by :m
    std::function<void(ui::Form &)> save;      // the window's own save
};

class KeptTyping : public DemoPrints
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::mainWindow());
        ui::mainWindow()->showMaximized();
        testsupport::showActive(ui::mainWindow());
        mainWindowReady();
    }
    void TearDown() override
    {
        closeAll();
        DemoPrints::TearDown();
    }

    static QMdiArea *area() { return ui::mainWindow()->mdiArea(); }

    static void closeAll()
    {
        for (QMdiSubWindow *frame : area()->subWindowList()) {
            if (frame->widget() && frame->widget()->objectName() != QLatin1String("Home1")
                && frame->isVisible() && !frame->isMinimized())
                frame->widget()->close();
        }
        if (matHor1 && matHor1->isVisible())
            matHor1->close();
        settle();
    }

    static void run(const char *handler, CautiousUser &user)
    {
        Q_UNUSED(user);
        shell::mainCommands()->run(QString::fromLatin1(handler));
        settle();
    }

    static void bringBack(ui::Form &window)
    {
        ASSERT_NE(window.subWindow(), nullptr);
        area()->setActiveSubWindow(window.subWindow());
        settle();
        ASSERT_EQ(ui::Form::front(), &window);
    }

    // The window in front left the way given; `under` is the frame it leaves for.
    static void leaveBy(Way way, ui::Form &window, ui::Form &under, CautiousUser &user)
    {
        switch (way) {
        case Way::Frame:
            bringBack(under);
            break;
        case Way::Command:
            run("Scol08Click", user);
            break;
        case Way::Minimise:
            window.subWindow()->showMinimized();
            break;
        case Way::Close:
            window.subWindow()->close();
            break;
        case Way::Quit:
            ASSERT_TRUE(ui::leaveRefusalsEverywhere());
            ASSERT_TRUE(ui::Form::storeTypingInFront());
            shell::saveEditsQuietly();
            break;
        }
        settle();
    }

    static void clickTab(QTabWidget *tabs, const QString &caption)
    {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i).remove(QChar(0x0640)).trimmed() == caption) {
                click(tabs->tabBar(), tabs->tabBar()->tabRect(i).center());
                ASSERT_EQ(tabs->currentIndex(), i);
                return;
            }
        }
        FAIL() << "no tab " << caption.toStdString();
    }

    static QWidget *child(ui::Form &window, const char *name)
    {
        auto *w = window.findChild<QWidget *>(u(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void clickIfEnabled(QPushButton *button)
    {
        if (button && button->isEnabled() && button->isVisible())
            click(button);
    }

    static QList<Box> boxes();
    static void showFirstGroupOfClass();
    // The staff file's bonus page, «تغيير», `text` typed in its first cell.
    static void typeBonusCell(ui::Form &file, const QString &text)
    {
        click(file.findChild<QPushButton *>(u("PageButton1")));
        auto *page = file.findChild<QWidget *>(u("BonusPage"));
        ASSERT_NE(page, nullptr);
        click(page->findChild<QPushButton *>(u("Change")));
        auto *cell = page->findChild<ui::DbEdit *>(u("Cell00"));
        ASSERT_NE(cell, nullptr);
        click(cell);
        ASSERT_EQ(testsupport::focused(), cell);
        type(text);
    }
    static QRadioButton *secondGroupButton();

    static constexpr const char *birthDate =
        "select coalesce(Dtness, '') from Eleves where Mat=:m";

    // The pupil file on the third pupil of its list; his code.
    static QString pupilOfFile()
    {
        testsupport::clickCell(eleve1->DBGrid1, 2, 1);
        return Data1->eleves.field(u("Mat")).asString();
    }

    // A birth date its field refuses (no 31 February) typed in the pupil file; its box.
    static QLineEdit *typeRefusedBirthDate(Televe1 &file)
    {
        auto *date = file.findChild<QLineEdit *>(u("Dtness"));
        if (!date)
            return nullptr;
        click(date);
        key(Qt::Key_A, Qt::ControlModifier);
        type(u("31022012"));
        return date;
    }

    // The window's surname box over the rows, when shown.
    static ui::DbEdit *surnameBox(ui::Form &window, const db::Dataset &rows)
    {
        for (ui::DbEdit *e : window.findChildren<ui::DbEdit *>()) {
            if (e->fieldName().compare(u("Nom"), Qt::CaseInsensitive) == 0 && e->isVisible()
                && e->dataSource() && e->dataSource()->dataset() == &rows)
                return e;
        }
        return nullptr;
    }

    // The staff file the teachers' command shows (its copy for the menu in force).
    static TPR_Pers_tab1 *staffFile()
    {
        QMdiSubWindow *frame = area()->activeSubWindow();
        return frame ? qobject_cast<TPR_Pers_tab1 *>(frame->widget()) : nullptr;
    }
};

QList<Box> KeptTyping::boxes()
{
    return {
        {"pupil surname", "Fichier06Click", []() -> ui::Form * { return eleve1; }, pupilOfFile,
         [](ui::Form &) -> QWidget * { return eleve1->Nom; },
         "select Nom from Eleves where Mat=:m",
         "select group_concat(Mat || Nom || coalesce(Prenom, '')) from "
         "(select * from Eleves where Mat<>:m order by Mat)",
         [](ui::Form &) {
             click(eleve1->Nom);
             key(Qt::Key_S, Qt::ControlModifier);
         }},
        {"departed pupil health", "Scol6Click", []() -> ui::Form * { return Sorties1; },
         [] {
             const int last = Sorties1->DBGrid1->model()->rowCount() - 1;
             testsupport::clickCell(Sorties1->DBGrid1, last, 1);
             return Data1->Sorties.field(u("Mat")).asString();
         },
         [](ui::Form &) -> QWidget * {
             clickTab(Sorties1->PageControl1, u("الصحة"));
             return Sorties1->Sante;
         },
         "select group_concat(Sante, '|') from Sante where Mat=:m",
         "select group_concat(Mat || Niv || Annee || coalesce(Sante, '')) from "
         "(select * from Sante where Mat<>:m order by Mat, Niv, Annee)",
         [](ui::Form &) { clickIfEnabled(Sorties1->HealthPost); }},
        {"teacher's address", "Fichier04Click", []() -> ui::Form * { return staffFile(); },
         [] {
             testsupport::clickCell(staffFile()->DBGrid1, 3, 0);
             return Data1->Personnels.field(u("Mat")).asString();
         },
         [](ui::Form &w) { return child(w, "Adresse"); },
         "select Adresse from personns where Mat=:m",
         "select group_concat(Mat || coalesce(Adresse, '')) from "
         "(select * from personns where Mat<>:m order by Mat)",
         [](ui::Form &) { clickIfEnabled(staffFile()->Save); }},
    };
}

// Every box, every way of leaving the front: the typing ends on its own record, the other
// records unchanged, and nothing said of a loss that did not happen.
TEST_F(KeptTyping, WhateverTakesTheFrontTheTypingStaysOnItsRecord)
{
    int n = 0;
    for (const Box &box : boxes()) {
        for (Taker taker : {Taker::Frame, Taker::FreeWindow, Taker::Command, Taker::SameCommand,
                            Taker::Quitting}) {
            SCOPED_TRACE(std::string(box.name) + ", " + takerName(taker));
            TellingUser user;
            // What takes the front is open already beside the window.
            ui::Form *other = nullptr;
            if (taker == Taker::Frame) {
                run(box.command == QLatin1String("Scol08Click") ? "Scol05Click" : "Scol08Click",
                    user);
                other = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
                ASSERT_NE(other, nullptr);
            } else if (taker == Taker::FreeWindow) {
                run("Fichier1208Click", user);
                ASSERT_TRUE(matHor1->isVisible());
                testsupport::showActive(ui::mainWindow());
            }
            run(box.command, user);
            ui::Form *window = box.window();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(ui::Form::front(), window);
            const QString record = box.record();
            ASSERT_FALSE(record.isEmpty());
            const QString before = text(box.stored, {{"m", record}});
            const QString othersBefore = text(box.others, {{"m", record}});
            QWidget *input = box.open(*window);
            ASSERT_NE(input, nullptr);
            click(input);
            ASSERT_TRUE(input->isAncestorOf(testsupport::focused())
                        || testsupport::focused() == input);
            key(Qt::Key_End, qobject_cast<QPlainTextEdit *>(input) ? Qt::ControlModifier
                                                                   : Qt::NoModifier);
            const QString typed = u("ك") + QString::number(++n);
            type(typed);
            if (auto *memo = qobject_cast<QPlainTextEdit *>(input))
                EXPECT_TRUE(memo->toPlainText().contains(typed)) << "typed nowhere";

            switch (taker) {
            case Taker::Frame:
                bringBack(*other);
                bringBack(*window);
                break;
            case Taker::FreeWindow:
                testsupport::showActive(matHor1);
                ASSERT_EQ(ui::Form::front(), matHor1);
                testsupport::showActive(ui::mainWindow());
                settle();
                ASSERT_EQ(ui::Form::front(), window);
                break;
            case Taker::Command:
                run("Scol08Click", user);
                bringBack(*window);
                break;
            case Taker::SameCommand:
                // back as it was: the same record, the cursor where the user left it
                run(box.command, user);
                ASSERT_EQ(ui::Form::front(), window);
                click(input);
                key(Qt::Key_End, qobject_cast<QPlainTextEdit *>(input) ? Qt::ControlModifier
                                                                       : Qt::NoModifier);
                break;
            case Taker::Quitting:
                // what quitting does before the school closes
                ASSERT_TRUE(ui::leaveRefusalsEverywhere());
                ASSERT_TRUE(ui::Form::storeTypingInFront());
                EXPECT_TRUE(ui::Form::postLeftTyping().isEmpty());
                break;
            }
            if (taker != Taker::Quitting)
                box.save(*window);
            settle();
            const QString after = text(box.stored, {{"m", record}});
            EXPECT_TRUE(after.contains(typed) && after.size() >= before.size())
                << "stored: " << after.toStdString() << " before: " << before.toStdString()
                << " record: " << record.toStdString();
            EXPECT_EQ(text(box.others, {{"m", record}}), othersBefore) << "another record changed";
            EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
            closeAll();
        }
    }
}

// The typing that cannot be stored keeps its window in front whatever asks for the front: the
// user is told which value and why, and the text is still in the box, on its record, for him
// to mend; mended, it is stored there.
TEST_F(KeptTyping, TypingThatCannotBeStoredKeepsTheWindowInFront)
{
    TellingUser user;
    run("Scol08Click", user);
    auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
    ASSERT_NE(sheets, nullptr);
    run("Fichier1208Click", user);
    ASSERT_TRUE(matHor1->isVisible());
    testsupport::showActive(ui::mainWindow());
    run("Fichier06Click", user);
    Televe1 &file = *eleve1;
    const QString pupil = pupilOfFile();
    const QString stored = text(birthDate, {{"m", pupil}});
    QLineEdit *date = typeRefusedBirthDate(file);
    ASSERT_NE(date, nullptr);
    for (Taker taker : {Taker::Frame, Taker::FreeWindow, Taker::Command, Taker::Quitting}) {
        SCOPED_TRACE(takerName(taker));
        user.told.clear();
        switch (taker) {
        case Taker::Frame:
            area()->setActiveSubWindow(sheets->subWindow());
            break;
        case Taker::FreeWindow:
            testsupport::showActive(matHor1);
            break;
        case Taker::Command:
            run("Scol05Click", user);
            break;
        case Taker::Quitting:
            // refused at the quit, the value is told and not stored, the rest is
            EXPECT_TRUE(ui::leaveRefusalsEverywhere());
            break;
        default:
            break;
        }
        settle();
        EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), pupil);
        EXPECT_EQ(text(birthDate, {{"m", pupil}}), stored);
        ASSERT_FALSE(user.told.isEmpty());
        EXPECT_TRUE(user.told.join(u("\n")).contains(u("31/02/2012")))
            << user.told.join(u("\n")).toStdString();
        if (taker == Taker::Quitting)
            break;
        EXPECT_EQ(ui::Form::front(), &file);
        EXPECT_EQ(area()->activeSubWindow(), file.subWindow());
        EXPECT_EQ(date->text(), u("31/02/2012"));
        EXPECT_EQ(testsupport::focused(), date);
    }
    // mended where the user was sent back, it is stored as another window takes the front
    testsupport::showActive(ui::mainWindow());
    area()->setActiveSubWindow(file.subWindow());
    settle();
    click(date);
    key(Qt::Key_A, Qt::ControlModifier);
    type(u("05032011"));
    user.told.clear();
    bringBack(*sheets);
    EXPECT_EQ(text(birthDate, {{"m", pupil}}), u("2011-03-05"));
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();

    // refused as a command asked for the front, then mended: the command asked again runs,
    // the mended date stored
    bringBack(file);
    ASSERT_NE(typeRefusedBirthDate(file), nullptr);
    run("Scol05Click", user);
    EXPECT_EQ(ui::Form::front(), &file);
    EXPECT_FALSE(user.told.isEmpty());
    click(date);
    key(Qt::Key_A, Qt::ControlModifier);
    type(u("06042011"));
    user.told.clear();
    run("Scol05Click", user);
    EXPECT_NE(ui::Form::front(), &file);
    EXPECT_EQ(text(birthDate, {{"m", pupil}}), u("2011-04-06"));
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
}

// Quitting over a refused value asks one question, which says the value would not be stored:
// answered no, the user is back on the value; answered yes, nothing more is said of it.
TEST_F(KeptTyping, QuittingOverARefusedValueAsksOneQuestion)
{
    TellingUser user;
    run("Fichier06Click", user);
    Televe1 &file = *eleve1;
    const QString pupil = pupilOfFile();
    const QString stored = text(birthDate, {{"m", pupil}});
    QLineEdit *date = typeRefusedBirthDate(file);
    ASSERT_NE(date, nullptr);
    user.told.clear();
    run("QuiterClick", user);
    ASSERT_EQ(user.told.size(), 1) << user.told.join(u("\n---\n")).toStdString();
    EXPECT_TRUE(user.told.first().contains(u("31/02/2012"))) << user.told.first().toStdString();
    EXPECT_TRUE(user.told.first().endsWith(u("هل تريد فعلا مغادرة البرنامج")));
    EXPECT_EQ(testsupport::focused(), date);
    EXPECT_EQ(date->text(), u("31/02/2012"));
    // the yes: the quit that follows says no more of it, and does not store it
    user.told.clear();
    EXPECT_FALSE(ui::refusedEverywhere().isEmpty());
    ui::refusalsToldForQuit();
    EXPECT_TRUE(ui::leaveRefusalsEverywhere());
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
    EXPECT_EQ(text(birthDate, {{"m", pupil}}), stored);
}

// A frame minimised in front gives the front to the frame under it, which shows its own rows
// at once, as when it is clicked.
TEST_F(KeptTyping, MinimisedFrameGivesTheFrontToTheFrameUnderIt)
{
    TellingUser user;
    run("Fichier04Click", user);
    TPR_Pers_tab1 *file = staffFile();
    ASSERT_NE(file, nullptr);
    testsupport::clickCell(file->DBGrid1, 3, 0);
    const QString member = Data1->Personnels.field(u("Mat")).asString();
    run("Scol08Click", user);
    auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
    ASSERT_NE(sheets, nullptr);
    ASSERT_NE(sheets, file);
    sheets->subWindow()->showMinimized();
    settle();
    EXPECT_EQ(ui::Form::front(), file);
    EXPECT_EQ(area()->activeSubWindow(), file->subWindow());
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asString(), member);
    EXPECT_EQ(file->DBGrid1->cellText(file->DBGrid1->currentIndex().row(), 0), member);
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
}

// A window's «جديد»: the new row and what the user types in it.
struct NewRow
{
    const char *name;
    const char *command;
    std::function<ui::Form *()> window;
    std::function<QPushButton *(ui::Form &)> newButton;
    db::Dataset *(*rows)();
    const char *count; // the rows of its table
    const char *stored; // the row stored with the surname typed, by :nom
};

// «جديد» with nothing typed, then another window takes the front: no row is stored and nothing
// is said; back in the window the new row is still there to type in. Typed in then left, it is
// stored as the window's own save stores it, and the window is left as that save leaves it.
TEST_F(KeptTyping, NewRowIsStoredOnlyWithWhatTheUserTyped)
{
    const auto button = [](ui::Form &w, const char *name) {
        auto *b = w.findChild<QPushButton *>(u(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    const QList<NewRow> rows = {
        {"pupil file", "Fichier06Click", []() -> ui::Form * { return eleve1; },
         [&](ui::Form &w) { return button(w, "Btn6"); }, [] { return static_cast<db::Dataset *>(&Data1->eleves); },
         "select count(*) from Eleves", "select count(*) from Eleves where Nom=:nom"},
        {"admissions", "Scol05Click", []() -> ui::Form * { return Entrees1; },
         [](ui::Form &) { return Entrees1->NewBtn; }, [] { return static_cast<db::Dataset *>(&Data1->Entrees); },
         "select count(*) from Entrees", "select count(*) from Entrees where Nom=:nom"},
        {"departures", "Scol6Click", []() -> ui::Form * { return Sorties1; },
         [](ui::Form &) { return Sorties1->NewBtn; }, [] { return static_cast<db::Dataset *>(&Data1->Sorties); },
         "select count(*) from Sorties", "select count(*) from Sorties where Nom=:nom"},
        {"teachers' file", "Fichier04Click", []() -> ui::Form * { return staffFile(); },
         [](ui::Form &) { return staffFile()->New; }, [] { return static_cast<db::Dataset *>(&Data1->Personnels); },
         "select count(*) from personns", "select count(*) from personns where Nom=:nom"},
    };
    int n = 0;
    for (const NewRow &row : rows) {
        for (Taker taker : {Taker::Frame, Taker::Command, Taker::Quitting}) {
            SCOPED_TRACE(std::string(row.name) + ", " + takerName(taker));
            NewRowUser user;
            run("Scol08Click", user);
            auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
            ASSERT_NE(sheets, nullptr);
            run(row.command, user);
            ui::Form *window = row.window();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(ui::Form::front(), window);
            const int before = count(row.count);
            QPushButton *newButton = row.newButton(*window);
            ASSERT_NE(newButton, nullptr);
            click(newButton);
            db::Dataset &dataset = *row.rows();
            ASSERT_EQ(dataset.state(), db::State::Insert);
            const auto leave = [&] {
                switch (taker) {
                case Taker::Frame:
                    bringBack(*sheets);
                    break;
                case Taker::Command:
                    run("Scol08Click", user);
                    break;
                default:
                    ASSERT_TRUE(ui::leaveRefusalsEverywhere());
                    ASSERT_TRUE(ui::Form::storeTypingInFront());
                    EXPECT_TRUE(ui::Form::postLeftTyping().isEmpty());
                    break;
                }
                settle();
            };
            leave();
            EXPECT_EQ(count(row.count), before) << "a row nobody typed was stored";
            EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
            if (taker == Taker::Quitting) {
                // (the program would have ended there)
                dataset.cancel();
                closeAll();
                continue;
            }
            // back: the new row waits, and what is typed in it goes there
            bringBack(*window);
            EXPECT_EQ(dataset.state(), db::State::Insert);
            ui::DbEdit *surname = surnameBox(*window, dataset);
            ASSERT_NE(surname, nullptr) << "no surname box shown";
            click(surname);
            ASSERT_EQ(testsupport::focused(), surname);
            const QString typed = u("جديدك") + QString::number(++n);
            type(typed);
            leave();
            EXPECT_EQ(count(row.count), before + 1);
            EXPECT_EQ(count(row.stored, {{"nom", typed}}), 1);
            EXPECT_FALSE(dataset.isEditing()) << "left in edit by the change of front";
            EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
            bringBack(*window);
            EXPECT_FALSE(dataset.isEditing());
            EXPECT_TRUE(newButton->isEnabled()) << "the window is not as its save leaves it";
            if (window == eleve1) {
                // the pupil file's count, as its save updates it
                EXPECT_EQ(eleve1->TOTALlabel->text(), QString::number(Data1->eleves.recordCount()));
            }
            closeAll();
        }
    }
}

// One window lists the teachers and the other staff. Open on one list, the other list's command
// stores what was typed on its member, as any command does, and shows its own list; the same
// command brings the file back as it was. A value that cannot be stored keeps the list and the
// typing, the command not run.
TEST_F(KeptTyping, EachStaffCommandShowsItsOwnListOverTheOther)
{
    TellingUser user;
    const bool school = Main1->ModeMenu == 2;
    const QString othersFilter =
        school ? u("Nature=2 and Profess>=11  and Profess<=13") : u("Nature=2");
    const int teachers = count("select count(*) from personns where Nature=1");
    const int others = count(school ? "select count(*) from personns where Nature=2 "
                                      "and Profess>=11 and Profess<=13"
                                    : "select count(*) from personns where Nature=2");
    ASSERT_GT(teachers, 3);
    ASSERT_GT(others, 0);
    const auto expectList = [&](TPR_Pers_tab1 *file, bool teachersList) {
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(ui::Form::front(), file);
        EXPECT_EQ(file->windowTitle(), teachersList ? u("ملف الأساتذة") : u("ملف الموظفين"));
        EXPECT_EQ(Data1->Personnels.filter(), teachersList ? u("Nature=1") : othersFilter);
        EXPECT_EQ(file->DBGrid1->model()->rowCount(), teachersList ? teachers : others);
        EXPECT_EQ(file->DBGrid1->columns().at(3).title,
                  teachersList ? u("المادة المدرسة") : u("الوظيفة"));
        const int nature = Data1->Personnels.fieldIndex(u("Nature"));
        for (int row = 0; row < Data1->Personnels.recordCount(); ++row)
            ASSERT_EQ(Data1->Personnels.rowValue(row, nature).toInt(), teachersList ? 1 : 2);
    };
    const char *address = "select coalesce(Adresse, '') from personns where Mat=:m";

    run("Fichier04Click", user);
    TPR_Pers_tab1 *file = staffFile();
    expectList(file, true);
    testsupport::clickCell(file->DBGrid1, 3, 0);
    const QString teacher = Data1->Personnels.field(u("Mat")).asString();
    QWidget *box = child(*file, "Adresse");
    click(box);
    key(Qt::Key_End);
    type(u("ع1"));
    run("Fichier05Click", user);
    EXPECT_EQ(staffFile(), file);
    expectList(file, false);
    EXPECT_TRUE(text(address, {{"m", teacher}}).endsWith(u("ع1")))
        << "not stored on the teacher as the file left for the other list: "
        << user.told.join(u("\n")).toStdString();

    // and back: the teachers; their own command again keeps the teacher chosen
    run("Fichier04Click", user);
    expectList(file, true);
    testsupport::clickCell(file->DBGrid1, 5, 0);
    const QString chosen = Data1->Personnels.field(u("Mat")).asString();
    run("Fichier04Click", user);
    expectList(file, true);
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asString(), chosen);

    // a birth date that is none: the other list waits, the typing kept
    auto *date = file->findChild<QLineEdit *>(u("DtNet"));
    ASSERT_NE(date, nullptr);
    const char *birth = "select coalesce(DtNet, '') from personns where Mat=:m";
    const QString born = text(birth, {{"m", chosen}});
    click(date);
    key(Qt::Key_A, Qt::ControlModifier);
    type(u("31022012"));
    run("Fichier05Click", user);
    EXPECT_TRUE(user.told.join(u("\n")).contains(u("31/02/2012")))
        << user.told.join(u("\n")).toStdString();
    expectList(file, true);
    EXPECT_EQ(Data1->Personnels.field(u("Mat")).asString(), chosen);
    EXPECT_EQ(date->text(), u("31/02/2012"));
    EXPECT_EQ(text(birth, {{"m", chosen}}), born);
    // Esc drops it, the stored date back: the other list comes
    click(date);
    key(Qt::Key_Escape);
    EXPECT_EQ(date->text(), ui::formatDate(QDate::fromString(born, Qt::ISODate)));
    user.told.clear();
    run("Fichier05Click", user);
    expectList(file, false);
    EXPECT_EQ(text(birth, {{"m", chosen}}), born);
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
}


// What the user did in the window before leaving it.
enum class Did { Nothing, Typed, Picked };

// A window with a «جديد», and a choice its user makes with a picker, a dialog or F4.
struct ChoiceWindow
{
    const char *name;
    const char *command;
    std::function<ui::Form *()> window;
    std::function<QPushButton *(ui::Form &)> newButton;
    db::Dataset *(*rows)();
    const char *table;
    // Makes the choice (in the new row, or on the record chosen when newRow is false); the
    // value chosen, as stored.
    std::function<QString(ui::Form &, NewRowUser &)> pick;
    const char *field; // where the choice is stored
    bool newRow = true;
};

// The school of the picker's list that is not `other`; the picker left on it.
QString chooseSchool(QDialog &dialog, const QString &other)
{
    auto *grid = dialog.findChild<ui::DbGrid *>();
    db::Dataset *list = grid ? grid->dataset() : nullptr;
    if (!list || list->isEmpty())
        return {};
    list->first();
    while (!list->eof() && list->field(QStringLiteral("Num")).asString() == other)
        list->next();
    return list->field(QStringLiteral("Num")).asString();
}

// Brings the page holding `widget` into view, as the user's page buttons do.
void showPageOf(QWidget *widget)
{
    for (QWidget *w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        if (auto *pages = qobject_cast<QStackedWidget *>(w->parentWidget()))
            pages->setCurrentWidget(w);
    }
    testsupport::settle();
}

// Every way of leaving, with nothing done, a surname typed or a choice made with a picker, a
// dialog or F4: what the user put in the row is stored, by the window's own save, the choice
// with it; a «جديد» with nothing in it is stored by none of them, nor by the window's command
// run again afterwards, nor by the quit's last saves; nothing is said of a loss that did not
// happen.
TEST_F(KeptTyping, EveryWayOfLeavingStoresWhatTheUserPutInARowAndNothingElse)
{
    const auto button = [](ui::Form &w, const char *name) {
        return w.findChild<QPushButton *>(u(name));
    };
    // The window's «...» beside its school: the first school of the list.
    const auto schoolPicker = [](ui::Form &w, NewRowUser &user) {
        QString chosen;
        user.choose = [&chosen](QDialog &dialog) { chosen = chooseSchool(dialog, QString()); };
        click(w.findChild<QPushButton *>(u("SchoolPicker")));
        return chosen;
    };
    const QList<ChoiceWindow> windows = {
        {"pupil file, F4", "Fichier06Click", []() -> ui::Form * { return eleve1; },
         [&](ui::Form &w) { return button(w, "Btn6"); },
         [] { return static_cast<db::Dataset *>(&Data1->eleves); }, "Eleves",
         [](ui::Form &, NewRowUser &user) {
             QString chosen;
             const QString stored = Data1->eleves.field(u("DernierEts")).asString();
             user.choose = [&chosen, stored](QDialog &dialog) {
                 chosen = chooseSchool(dialog, stored);
             };
             click(eleve1->Nom);
             key(Qt::Key_F4);
             return chosen;
         },
         "DernierEts"},
        {"admissions, school picker", "Scol05Click", []() -> ui::Form * { return Entrees1; },
         [](ui::Form &) { return Entrees1->NewBtn; },
         [] { return static_cast<db::Dataset *>(&Data1->Entrees); }, "Entrees",
         schoolPicker, "DernierEts"},
        {"departures, school picker", "Scol6Click", []() -> ui::Form * { return Sorties1; },
         [](ui::Form &) { return Sorties1->NewBtn; },
         [] { return static_cast<db::Dataset *>(&Data1->Sorties); }, "Sorties",
         schoolPicker, "NewEts"},
        {"teachers' file, mark help", "Fichier04Click", []() -> ui::Form * { return staffFile(); },
         [](ui::Form &) { return staffFile()->New; },
         [] { return static_cast<db::Dataset *>(&Data1->Personnels); }, "personns",
         [](ui::Form &w, NewRowUser &user) {
             // on a member with his echelon, as the help needs it
             TPR_Pers_tab1 &file = static_cast<TPR_Pers_tab1 &>(w);
             for (int row = 0; row < file.DBGrid1->model()->rowCount(); ++row) {
                 testsupport::clickCell(file.DBGrid1, row, 0);
                 if (!Data1->Personnels.field(u("Echell")).isNull()
                     && Data1->Personnels.field(u("Note_adm")).asFloat() != 20)
                     break;
             }
             user.choose = [](QDialog &dialog) {
                 // the user's click in the first band's box chooses it
                 auto *box = dialog.findChild<ui::DbEdit *>();
                 if (!box)
                     return;
                 QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
                 QCoreApplication::sendEvent(box, &in);
             };
             auto *help = w.findChild<QPushButton *>(u("MarkHelp"));
             if (!help)
                 return QString();
             showPageOf(help);
             click(help);
             return Data1->Personnels.field(u("Note_adm")).asString();
         },
         "Note_adm", false},
    };
    int n = 0;
    for (const ChoiceWindow &win : windows) {
        for (Way way : {Way::Frame, Way::Command, Way::Minimise, Way::Close, Way::Quit}) {
            for (Did did : {Did::Nothing, Did::Typed, Did::Picked}) {
                SCOPED_TRACE(std::string(win.name) + ", " + wayName(way) + ", "
                             + (did == Did::Nothing ? "nothing done"
                                : did == Did::Typed ? "a surname typed"
                                                    : "a choice made"));
                NewRowUser user;
                run("Scol08Click", user);
                auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
                ASSERT_NE(sheets, nullptr);
                run(win.command, user);
                ui::Form *window = win.window();
                ASSERT_NE(window, nullptr);
                ASSERT_EQ(ui::Form::front(), window);
                db::Dataset &dataset = *win.rows();
                const QString countSql = u("select count(*) from ") + u(win.table);
                const int before = database->scalar(countSql).toInt();
                const bool inNewRow = did != Did::Picked || win.newRow;
                if (inNewRow) {
                    QPushButton *newButton = win.newButton(*window);
                    ASSERT_NE(newButton, nullptr);
                    click(newButton);
                    ASSERT_EQ(dataset.state(), db::State::Insert);
                }
                const QString typed = u("تجريبي") + QString::number(++n);
                QString chosen;
                QString record;
                if (did == Did::Typed) {
                    ui::DbEdit *surname = surnameBox(*window, dataset);
                    ASSERT_NE(surname, nullptr) << "no surname box shown";
                    click(surname);
                    type(typed);
                } else if (did == Did::Picked) {
                    chosen = win.pick(*window, user);
                    ASSERT_FALSE(chosen.isEmpty()) << "nothing chosen";
                    ASSERT_TRUE(dataset.isEditing());
                    ASSERT_EQ(dataset.field(u(win.field)).asString(), chosen);
                    if (!win.newRow)
                        record = dataset.field(u("Mat")).asString();
                }
                ASSERT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
                leaveBy(way, *window, *sheets, user);
                EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
                const int after = database->scalar(countSql).toInt();
                const QString where = u("select count(*) from ") + u(win.table) + u(" where ");
                switch (did) {
                case Did::Nothing:
                    EXPECT_EQ(after, before) << "a row nobody put anything in was stored";
                    break;
                case Did::Typed:
                    EXPECT_EQ(after, before + 1);
                    EXPECT_EQ(database->scalar(where + u("Nom=:v"), {{u("v"), typed}}).toInt(), 1);
                    break;
                case Did::Picked:
                    if (win.newRow) {
                        EXPECT_EQ(after, before + 1) << "the row chosen in was not stored";
                        EXPECT_EQ(database
                                      ->scalar(u("select \"") + u(win.field) + u("\" from ")
                                               + u(win.table) + u(" order by rowid desc limit 1"))
                                      .toString(),
                                  chosen);
                    } else {
                        EXPECT_EQ(after, before);
                        EXPECT_EQ(database
                                      ->scalar(u("select \"") + u(win.field) + u("\" from ")
                                               + u(win.table) + u(" where Mat=:m"),
                                               {{u("m"), record}})
                                      .toString(),
                                  chosen);
                    }
                    break;
                }
                if (way == Way::Quit) {
                    // (the program would have ended there)
                    EXPECT_FALSE(dataset.isEditing());
                    closeAll();
                    continue;
                }
                // The window's command again: the window as its save left it, or prepared anew
                // (after a minimise or a close); a new row with nothing in it stored by neither.
                run(win.command, user);
                EXPECT_EQ(ui::Form::front(), win.window());
                EXPECT_EQ(database->scalar(countSql).toInt(), after);
                if (did != Did::Nothing || way == Way::Minimise || way == Way::Close)
                    EXPECT_NE(dataset.state(), db::State::Insert);
                if (dataset.isEditing() && !db::hasUserInput(dataset))
                    dataset.cancel();
                EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
                closeAll();
            }
        }
    }
}

// A window showing a new record and one of its details.
struct NewRecord
{
    const char *name;
    const char *command;
    std::function<ui::Form *()> window;
    std::function<QPushButton *(ui::Form &)> newButton;
    db::Dataset *(*master)();
    const char *masterCount; // by :m, the record's key
    // Types in the detail, before anything of the record's own.
    std::function<void(ui::Form &)> typeDetail;
    const char *detailStored; // what the detail holds under :m
    const char *typed;        // what that is once typed
    const char *none;         // and when nothing is stored
    // Another workstation stores a record under :m.
    const char *takeNumber; // none when the detail is stored at once
};

// A new record is one: a detail the user types in before anything of the record's own makes the
// record his, stored by every way of leaving, the record first (by the window's own save, which
// gives its final number) and the detail under that number. Another workstation taking the
// number proposed meanwhile: the teacher and his bonus move to the next number together; the
// pupil, whose code is fixed, is refused whole, nothing of him stored, the user told. The
// window's next new record shows nothing stored under its number before it existed.
TEST_F(KeptTyping, ANewRecordsDetailIsStoredWithTheRecordOrNotAtAll)
{
    const QList<NewRecord> records = {
        {"pupil's health line", "Fichier06Click", []() -> ui::Form * { return eleve1; },
         [](ui::Form &w) { return w.findChild<QPushButton *>(u("Btn6")); },
         [] { return static_cast<db::Dataset *>(&Data1->eleves); },
         "select count(*) from Eleves where Mat=:m",
         [](ui::Form &w) {
             click(eleve1->sb13);
             click(eleve1->Sante);
             ASSERT_EQ(testsupport::focused(), eleve1->Sante);
             type(u("ربو مزمن"));
         },
         "select coalesce(group_concat(Sante, '|'), '') from Sante where Mat=:m", "ربو مزمن", "",
         "insert into Eleves (Mat, Nom, Niv, NumClass) values (:m, 'الآخر', 1, 1)"},
        {"teacher's bonus", "Fichier04Click", []() -> ui::Form * { return staffFile(); },
         [](ui::Form &) { return staffFile()->New; },
         [] { return static_cast<db::Dataset *>(&Data1->Personnels); },
         "select count(*) from personns where Mat=:m",
         [](ui::Form &w) { typeBonusCell(w, u("5")); },
         "select count(*) from allocs where Mat=:m", "1", "0",
         "insert into personns (Mat, Nature, Nom) values (:m, 1, 'الآخر')"},
        // an absence is stored at the dialog's «موافق»: the new teacher is stored with it there
        {"teacher's absence", "Fichier04Click", []() -> ui::Form * { return staffFile(); },
         [](ui::Form &) { return staffFile()->New; },
         [] { return static_cast<db::Dataset *>(&Data1->Personnels); },
         "select count(*) from personns where Mat=:m",
         [](ui::Form &w) {
             click(w.findChild<QPushButton *>(u("PageButton4")));
             click(w.findChild<QPushButton *>(u("AbsButton1")));
         },
         "select count(*) from Absences where Mat=:m", "1", "0", nullptr},
    };
    for (const NewRecord &rec : records) {
        for (Way way : {Way::Frame, Way::Command, Way::Minimise, Way::Close, Way::Quit}) {
            for (bool taken : {false, true}) {
                if (taken && (!rec.takeNumber || (way != Way::Command && way != Way::Close)))
                    continue;
                SCOPED_TRACE(std::string(rec.name) + ", " + wayName(way)
                             + (taken ? ", its number taken meanwhile" : ""));
                NewRowUser user;
                run("Scol08Click", user);
                auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
                ASSERT_NE(sheets, nullptr);
                run(rec.command, user);
                ui::Form *window = rec.window();
                ASSERT_NE(window, nullptr);
                db::Dataset &master = *rec.master();
                click(rec.newButton(*window));
                ASSERT_EQ(master.state(), db::State::Insert);
                const QString proposed = master.field(u("Mat")).asString();
                const auto held = [&](const char *sql, const QString &key) {
                    return database->scalar(u(sql), {{u("m"), key}});
                };
                ASSERT_EQ(held(rec.masterCount, proposed).toInt(), 0);
                ASSERT_EQ(held(rec.detailStored, proposed).toString(), u(rec.none));
                rec.typeDetail(*window);
                if (rec.takeNumber) {
                    ASSERT_FALSE(db::hasUserInput(master)) << "nothing of the record's own typed";
                }
                if (taken)
                    database->execSql(u(rec.takeNumber), {{u("m"), proposed}});
                leaveBy(way, *window, *sheets, user);
                const bool pupil = window == eleve1;
                if (taken && pupil) {
                    // his code is another's now: refused whole, the window still on him
                    EXPECT_FALSE(user.told.isEmpty()) << "a refusal not told";
                    EXPECT_EQ(held(rec.detailStored, proposed).toString(), u(rec.none));
                    EXPECT_EQ(ui::Form::front(), window);
                    EXPECT_EQ(master.state(), db::State::Insert);
                    key(Qt::Key_Escape);
                    master.cancel();
                    database->execSql(u("delete from Eleves where Mat=:m"), {{u("m"), proposed}});
                    closeAll();
                    continue;
                }
                EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
                const QString mine =
                    taken ? QString::number(proposed.toInt() + 1) : proposed;
                EXPECT_EQ(held(rec.masterCount, mine).toInt(), 1) << "the record not stored";
                EXPECT_EQ(held(rec.detailStored, mine).toString(), u(rec.typed))
                    << "the detail not stored under the record's number";
                if (taken) {
                    EXPECT_EQ(held(rec.detailStored, proposed).toString(), u(rec.none))
                        << "the detail stored on the other workstation's record";
                }
                if (way == Way::Quit) {
                    closeAll();
                    continue;
                }
                // The next new record takes the next number and shows nothing of this one.
                run(rec.command, user);
                window = rec.window();
                ASSERT_NE(window, nullptr);
                if (master.isEditing())
                    master.cancel();
                click(rec.newButton(*window));
                ASSERT_EQ(master.state(), db::State::Insert);
                const QString next = master.field(u("Mat")).asString();
                EXPECT_NE(next, mine);
                EXPECT_EQ(held(rec.detailStored, next).toString(), u(rec.none));
                if (pupil) {
                    EXPECT_TRUE(eleve1->Sante->toPlainText().isEmpty());
                }
                key(Qt::Key_Escape);
                if (master.isEditing())
                    master.cancel();
                EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
                closeAll();
            }
        }
    }
}

// A new pupil cancelled by «إلغاء F10» takes the health line typed under him with it, and the
// user is told what was not stored; his number's next «جديد» shows nothing of it.
TEST_F(KeptTyping, ANewRecordCancelledTakesItsDetailWithItAndSaysSo)
{
    NewRowUser user;
    run("Fichier06Click", user);
    ASSERT_EQ(ui::Form::front(), eleve1);
    click(eleve1->Btn6);
    ASSERT_EQ(Data1->eleves.state(), db::State::Insert);
    const QString proposed = Data1->eleves.field(u("Mat")).asString();
    click(eleve1->sb13);
    click(eleve1->Sante);
    ASSERT_EQ(testsupport::focused(), eleve1->Sante);
    type(u("ربو مزمن"));
    click(eleve1->Btn5);
    settle();
    EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
    EXPECT_FALSE(Data1->Sante.isEditing());
    ASSERT_EQ(user.told.size(), 1) << user.told.join(u("\n")).toStdString();
    EXPECT_EQ(user.told[0], u("ألغي السجل الجديد، فلم يحفظ معه ما كتبته في «الملفات الصحية»."));
    const auto health = [&](const QString &mat) {
        return database->scalar(u("select count(*) from Sante where Mat=:m"), {{u("m"), mat}})
            .toInt();
    };
    EXPECT_EQ(health(proposed), 0);
    EXPECT_EQ(database->scalar(u("select count(*) from Eleves where Mat=:m"), {{u("m"), proposed}})
                  .toInt(),
              0);
    click(eleve1->Btn6);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), proposed);
    EXPECT_TRUE(eleve1->Sante->toPlainText().isEmpty()) << "the next new pupil inherits it";
    click(eleve1->Btn5);
    EXPECT_EQ(user.told.size(), 1) << "told of a loss that did not happen";
}

// A row the program began is not the user's: the bonus page's «تغيير» on a teacher with no bonus
// row, left for another window and back, stores nothing on the way out or on the return.
TEST_F(KeptTyping, ARowTheProgramBeganIsStoredNeitherOnLeavingNorOnReturn)
{
    NewRowUser user;
    run("Scol08Click", user);
    auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
    ASSERT_NE(sheets, nullptr);
    run("Fichier04Click", user);
    TPR_Pers_tab1 *file = staffFile();
    ASSERT_NE(file, nullptr);
    QString member;
    for (int row = 0; row < file->DBGrid1->model()->rowCount() && member.isEmpty(); ++row) {
        testsupport::clickCell(file->DBGrid1, row, 0);
        const QString mat = Data1->Personnels.field(u("Mat")).asString();
        if (database->scalar(u("select count(*) from allocs where Mat=:m"), {{u("m"), mat}})
                .toInt()
            == 0)
            member = mat;
    }
    ASSERT_FALSE(member.isEmpty()) << "every teacher has a bonus row";
    click(file->findChild<QPushButton *>(u("PageButton1")));
    auto *page = file->findChild<QWidget *>(u("BonusPage"));
    ASSERT_NE(page, nullptr);
    click(page->findChild<QPushButton *>(u("Change")));
    ASSERT_TRUE(Data1->Allocs.isEditing());
    const auto rows = [&] {
        return database->scalar(u("select count(*) from allocs where Mat=:m"), {{u("m"), member}})
            .toInt();
    };
    bringBack(*sheets);
    EXPECT_EQ(rows(), 0) << "stored on leaving";
    bringBack(*file);
    EXPECT_EQ(rows(), 0) << "stored on the return";
    run("Scol08Click", user);
    EXPECT_EQ(rows(), 0) << "stored by a command";
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
}

// The transfer page's «إلغاء» is a way out of a sanction the file refuses, as Esc is: refused at
// «تسجيل» and told once, or not yet written, the click drops it without a word, the member's
// row is back as stored and nothing of it is stored.
TEST_F(KeptTyping, TheTransferPagesCancelDropsARefusedSanction)
{
    const char *member = "select group_concat(coalesce(Punis1, '') || '|' || coalesce(Punis2, '') "
                         "|| '|' || coalesce(Punis3, '') || '|' || coalesce(Adresse, '')) "
                         "from personns where Mat=:m";
    for (bool savedFirst : {true, false}) {
        SCOPED_TRACE(savedFirst ? "saved first" : "cancelled at once");
        TellingUser user;
        run("Fichier04Click", user);
        TPR_Pers_tab1 *file = staffFile();
        ASSERT_NE(file, nullptr);
        testsupport::clickCell(file->DBGrid1, 3, 0);
        const QString mat = Data1->Personnels.field(u("Mat")).asString();
        ASSERT_FALSE(mat.isEmpty());
        click(file->PageButtons[0]);
        ASSERT_EQ(file->PageControl1->currentIndex(), 0);
        auto *sanction = file->findChild<ui::DbEdit *>(u("Punis2"));
        ASSERT_NE(sanction, nullptr);
        ASSERT_TRUE(sanction->isVisible());
        const QString shown = sanction->text();
        const QString before = text(member, {{"m", mat}});
        const int rows = count("select count(*) from personns");
        user.told.clear();

        click(sanction);
        ASSERT_EQ(testsupport::focused(), sanction);
        key(Qt::Key_A, Qt::ControlModifier);
        type(u("x"));
        ASSERT_EQ(Data1->Personnels.state(), db::State::Edit);
        if (savedFirst) {
            ASSERT_TRUE(file->SaveTransfer->isEnabled());
            click(file->SaveTransfer);
            ASSERT_EQ(user.told.size(), 1) << user.told.join(u("\n---\n")).toStdString();
            EXPECT_TRUE(user.told.first().contains(u("العقوبة من الدرجة الثانية")))
                << user.told.first().toStdString();
            EXPECT_EQ(testsupport::focused(), sanction) << "not back on the refused value";
            EXPECT_EQ(sanction->text(), u("x"));
            EXPECT_EQ(Data1->Personnels.state(), db::State::Edit);
        }
        ASSERT_TRUE(file->CancelTransfer->isEnabled());
        click(file->CancelTransfer);
        settle();
        EXPECT_EQ(user.told.size(), savedFirst ? 1 : 0)
            << user.told.join(u("\n---\n")).toStdString();
        EXPECT_EQ(Data1->Personnels.state(), db::State::Browse);
        EXPECT_EQ(Data1->Personnels.field(u("Mat")).asString(), mat);
        EXPECT_EQ(sanction->text(), shown);
        EXPECT_NE(testsupport::focused(), sanction) << "taken back to the dropped value";
        EXPECT_FALSE(file->CancelTransfer->isEnabled());
        EXPECT_EQ(text(member, {{"m", mat}}), before);
        EXPECT_EQ(count("select count(*) from personns"), rows);
        // the file goes on as usual: another window takes the front without a word
        user.told.clear();
        run("Scol08Click", user);
        EXPECT_NE(ui::Form::front(), file);
        EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
        EXPECT_EQ(text(member, {{"m", mat}}), before);
        closeAll();
    }
}

// The pupil file's «إلغاء F10» likewise drops a birth date that is none, without a word.
TEST_F(KeptTyping, ThePupilFilesCancelDropsADateThatIsNone)
{
    TellingUser user;
    run("Fichier06Click", user);
    Televe1 &file = *eleve1;
    const QString pupil = pupilOfFile();
    const QString stored = text(birthDate, {{"m", pupil}});
    const int pupils = count("select count(*) from Eleves");
    user.told.clear();
    QLineEdit *date = typeRefusedBirthDate(file);
    ASSERT_NE(date, nullptr);
    const QString shownBefore = ui::formatDate(QDate::fromString(stored, Qt::ISODate));
    auto *cancel = file.findChild<QPushButton *>(u("Btn5"));
    ASSERT_NE(cancel, nullptr);
    ASSERT_TRUE(cancel->isEnabled());
    click(cancel);
    settle();
    EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
    EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
    EXPECT_EQ(Data1->eleves.field(u("Mat")).asString(), pupil);
    EXPECT_EQ(date->text(), shownBefore);
    EXPECT_NE(testsupport::focused(), date);
    EXPECT_EQ(text(birthDate, {{"m", pupil}}), stored);
    EXPECT_EQ(count("select count(*) from Eleves"), pupils);
}

// The admissions or departures with a «جديد» minimised, then their command run again: the
// window, prepared anew, is back on the row it showed: the new row, stored as it was minimised,
// when something was typed in it; the row it showed before «جديد» when nothing was (the new row
// dropped).
TEST_F(KeptTyping, MinimisedWithANewRowTheCommandBringsTheWindowBackOnItsRow)
{
    struct Window
    {
        const char *name;
        const char *command;
        std::function<ui::Form *()> window;
        std::function<QPushButton *(ui::Form &)> newButton;
        db::Dataset *(*rows)();
        const char *key; // the field that names a row
    };
    const QList<Window> windows = {
        {"admissions", "Scol05Click", []() -> ui::Form * { return Entrees1; },
         [](ui::Form &) { return Entrees1->NewBtn; },
         [] { return static_cast<db::Dataset *>(&Data1->Entrees); }, "Nl"},
        {"departures", "Scol6Click", []() -> ui::Form * { return Sorties1; },
         [](ui::Form &) { return Sorties1->NewBtn; },
         [] { return static_cast<db::Dataset *>(&Data1->Sorties); }, "NL"},
    };
    int n = 0;
    for (const Window &win : windows) {
        for (bool typed : {true, false}) {
            SCOPED_TRACE(std::string(win.name) + (typed ? ", a surname typed" : ", nothing typed"));
            NewRowUser user;
            run(win.command, user);
            ui::Form *window = win.window();
            ASSERT_NE(window, nullptr);
            ASSERT_EQ(ui::Form::front(), window);
            db::Dataset &rows = *win.rows();
            // a row other than the first, so that being back on the first shows
            ui::DbGrid *grid = nullptr;
            for (ui::DbGrid *g : window->findChildren<ui::DbGrid *>()) {
                if (g->dataset() == &rows && g->isVisible())
                    grid = g;
            }
            ASSERT_NE(grid, nullptr);
            ASSERT_GT(grid->model()->rowCount(), 2);
            testsupport::clickCell(grid, 2, 0);
            const QVariant before = rows.field(u(win.key)).value();
            ASSERT_NE(rows.recNo(), 1);
            click(win.newButton(*window));
            ASSERT_EQ(rows.state(), db::State::Insert);
            QString surname;
            if (typed) {
                ui::DbEdit *box = surnameBox(*window, rows);
                ASSERT_NE(box, nullptr);
                click(box);
                surname = u("عائد") + QString::number(++n);
                type(surname);
            }
            window->subWindow()->showMinimized();
            settle();
            ASSERT_TRUE(window->subWindow()->isMinimized());
            run(win.command, user);
            EXPECT_EQ(ui::Form::front(), window);
            EXPECT_FALSE(rows.isEditing());
            if (typed) {
                EXPECT_EQ(rows.field(u("Nom")).asString(), surname) << "not back on the new row";
                EXPECT_EQ(count("select count(*) from Entrees where Nom=:v", {{"v", surname}})
                              + count("select count(*) from Sorties where Nom=:v", {{"v", surname}}),
                          1);
            } else {
                EXPECT_EQ(rows.field(u(win.key)).value(), before) << "not back on its row";
            }
            EXPECT_EQ(grid->currentIndex().row() + 1, rows.recNo()) << "the grid shows another row";
            EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
            closeAll();
        }
    }
}

// The pupil file on class 4.م.1's first group (five of its pupils in group 1, the rest in 2).
void KeptTyping::showFirstGroupOfClass()
{
    database->execSql(QStringLiteral(
        "update Eleves set Groupe = case when Mat in (select Mat from Eleves where Niv=4 and "
        "NumClass=1 order by Mat limit 5) then 1 else 2 end where Niv=4 and NumClass=1"));
    Data1->eleves.refresh();
    ASSERT_TRUE(Data1->Divs.locate(u("Niv"), 4));
    settle();
    testsupport::clickCell(eleve1->DB2, 0, 0);
    ASSERT_EQ(Data1->classes.field(u("Niv")).asInteger(), 4);
    ASSERT_EQ(Data1->classes.field(u("NumClass")).asInteger(), 1);
    click(eleve1->G1);
    ASSERT_EQ(Data1->eleves.recordCount(), 5);
}

// The data page's group choice: the button of group 2.
QRadioButton *KeptTyping::secondGroupButton()
{
    auto *groups = eleve1->findChild<ui::DbRadioGroup *>(u("Groupe"));
    if (!groups)
        return nullptr;
    const QList<QRadioButton *> buttons = groups->findChildren<QRadioButton *>();
    for (QRadioButton *b : buttons) {
        if (b->text() == u("فوج (ب)"))
            return b;
    }
    return nullptr;
}

// A pupil's own save moves him out of the group the list shows: the health line typed under him
// is stored under him all the same, never under the pupil the list falls on, by a leave or by
// the health page's own «تسجيل»; a new pupil likewise.
TEST_F(KeptTyping, AHealthLineFollowsItsPupilOutOfTheGroupShown)
{
    struct Case
    {
        const char *label;
        bool newPupil;
        bool ownButton; // the health page's «تسجيل» rather than a command
    };
    for (const Case &c : {Case{"a pupil, left by a command", false, false},
                          Case{"a pupil, the page's «تسجيل»", false, true},
                          Case{"a new pupil, the page's «تسجيل»", true, true},
                          Case{"a new pupil, left by a command", true, false}}) {
        SCOPED_TRACE(c.label);
        NewRowUser user;
        run("Fichier06Click", user);
        ASSERT_EQ(ui::Form::front(), eleve1);
        showFirstGroupOfClass();
        testsupport::clickCell(eleve1->DBGrid1, 1, 1);
        QString mat = Data1->eleves.field(u("Mat")).asString();
        if (c.newPupil) {
            click(eleve1->Btn6);
            ASSERT_EQ(Data1->eleves.state(), db::State::Insert);
            mat = Data1->eleves.field(u("Mat")).asString();
        }
        QRadioButton *second = secondGroupButton();
        ASSERT_NE(second, nullptr);
        click(second);
        ASSERT_EQ(Data1->eleves.field(u("Groupe")).asInteger(), 2);
        click(eleve1->sb13);
        click(eleve1->Sante);
        ASSERT_EQ(testsupport::focused(), eleve1->Sante);
        const QString line = u("حساسية ") + QString::number(int(c.newPupil) * 2 + int(c.ownButton));
        type(line);
        if (c.ownButton)
            click(eleve1->btn7);
        // what is left of the pupil is stored on leaving
        run("Scol08Click", user);
        EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
        EXPECT_EQ(text("select Groupe from Eleves where Mat=:m", {{"m", mat}}), u("2"));
        EXPECT_EQ(text("select coalesce(group_concat(Mat, ','), '') from Sante where Sante=:t",
                       {{"t", line}}),
                  mat)
            << "the line stored under another pupil";
        database->execSql(u("delete from Sante where Sante=:t"), {{u("t"), line}});
        if (c.newPupil)
            database->execSql(u("delete from Eleves where Mat=:m"), {{u("m"), mat}});
        database->execSql(u("update Eleves set Groupe=0 where Niv=4 and NumClass=1"));
        run("Fichier06Click", user);
        ASSERT_EQ(ui::Form::front(), eleve1);
        click(eleve1->G0);
        ASSERT_EQ(Data1->FiltreEleves, u("GROUPE<>100"));
        closeAll();
    }
}

// The pupil file's page buttons show each page afresh: a health line typed stays, shown again
// when its page comes back, stored with the pupil when he is stored and not before.
TEST_F(KeptTyping, APageChangeKeepsTheHealthLineTyped)
{
    for (bool newPupil : {false, true}) {
        SCOPED_TRACE(newPupil ? "a new pupil" : "a pupil of the list");
        NewRowUser user;
        run("Fichier06Click", user);
        ASSERT_EQ(ui::Form::front(), eleve1);
        QString mat = pupilOfFile();
        if (newPupil) {
            click(eleve1->Btn6);
            mat = Data1->eleves.field(u("Mat")).asString();
        }
        const QString before = text("select coalesce(group_concat(Sante, '|'), '') from Sante "
                                    "where Mat=:m", {{"m", mat}});
        click(eleve1->sb13);
        click(eleve1->Sante);
        type(u("ربو"));
        click(eleve1->Button1);
        click(eleve1->sb15);
        click(eleve1->sb13);
        EXPECT_TRUE(eleve1->Sante->toPlainText().endsWith(u("ربو")))
            << eleve1->Sante->toPlainText().toStdString();
        EXPECT_EQ(text("select coalesce(group_concat(Sante, '|'), '') from Sante where Mat=:m",
                       {{"m", mat}}),
                  before)
            << "stored by a page change";
        EXPECT_EQ(count("select count(*) from Eleves where Mat=:m", {{"m", mat}}),
                  newPupil ? 0 : 1)
            << "the new pupil stored by a page change";
        run("Scol08Click", user);
        EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
        EXPECT_TRUE(text("select coalesce(group_concat(Sante, '|'), '') from Sante where Mat=:m",
                         {{"m", mat}})
                        .endsWith(u("ربو")));
        EXPECT_EQ(count("select count(*) from Eleves where Mat=:m", {{"m", mat}}), 1);
        if (newPupil) {
            database->execSql(u("delete from Sante where Mat=:m"), {{u("m"), mat}});
            database->execSql(u("delete from Eleves where Mat=:m"), {{u("m"), mat}});
        } else {
            database->execSql(u("update Sante set Sante=:b where Mat=:m"),
                              {{u("b"), before}, {u("m"), mat}});
        }
        closeAll();
    }
}

// The health page's «تسجيل» refused (another workstation took the new pupil's code): the line
// is still the user's, so the next leave tries again and says why, and the window stays.
TEST_F(KeptTyping, AfterARefusedStoreTheTypingIsStillTheUsers)
{
    NewRowUser user;
    run("Scol08Click", user);
    auto *sheets = qobject_cast<ui::Form *>(area()->activeSubWindow()->widget());
    ASSERT_NE(sheets, nullptr);
    run("Fichier06Click", user);
    click(eleve1->Btn6);
    const QString proposed = Data1->eleves.field(u("Mat")).asString();
    click(eleve1->sb13);
    click(eleve1->Sante);
    type(u("ربو حاد"));
    database->execSql(u("insert into Eleves (Mat, Nom, Niv, NumClass) values (:m, 'الآخر', 1, 1)"),
                      {{u("m"), proposed}});
    click(eleve1->btn7);
    ASSERT_EQ(user.told.size(), 1) << "the refusal not told";
    EXPECT_EQ(Data1->eleves.state(), db::State::Insert);
    EXPECT_TRUE(db::hasUserInput(Data1->Sante));
    user.told.clear();
    area()->setActiveSubWindow(sheets->subWindow());
    settle();
    EXPECT_EQ(user.told.size(), 1) << "the leave stored nothing and said nothing";
    EXPECT_EQ(ui::Form::front(), eleve1) << "the window let go";
    EXPECT_EQ(eleve1->Sante->toPlainText(), u("ربو حاد"));
    EXPECT_EQ(count("select count(*) from Sante where Sante=:t", {{"t", u("ربو حاد")}}), 0);
    key(Qt::Key_Escape);
    if (Data1->eleves.isEditing())
        Data1->eleves.cancel();
    database->execSql(u("delete from Eleves where Mat=:m"), {{u("m"), proposed}});
    closeAll();
}

// «إلغاء F10» pressed with the focus still in the health box: the line not yet written into its
// field goes with the new pupil, and the user is told as when he had left the box.
TEST_F(KeptTyping, F10InTheHealthBoxTellsWhatGoesWithTheNewPupil)
{
    NewRowUser user;
    run("Fichier06Click", user);
    click(eleve1->Btn6);
    const QString proposed = Data1->eleves.field(u("Mat")).asString();
    click(eleve1->sb13);
    click(eleve1->Sante);
    type(u("ربو مزمن"));
    ASSERT_EQ(testsupport::focused(), eleve1->Sante);
    key(Qt::Key_F10);
    settle();
    EXPECT_EQ(Data1->eleves.state(), db::State::Browse);
    ASSERT_EQ(user.told.size(), 1) << user.told.join(u("\n")).toStdString();
    EXPECT_EQ(user.told[0], u("ألغي السجل الجديد، فلم يحفظ معه ما كتبته في «الملفات الصحية»."));
    EXPECT_EQ(count("select count(*) from Sante where Mat=:m", {{"m", proposed}}), 0);
    closeAll();
}

// The teachers' file narrowed by «تحديد» to one subject: a teacher given another subject in his
// own «المادة 1» leaves the list at his save; what was typed meanwhile in one of his details, a
// bonus cell or a career row, is stored under him, not under the teacher who takes his place in
// the list.
TEST_F(KeptTyping, ATeachersDetailFollowsHimOutOfTheSubjectShown)
{
    struct Case
    {
        const char *label;
        const char *table;
        const char *typed; // by :t, the row typed
        std::function<void(TPR_Pers_tab1 &)> type;
    };
    const QList<Case> cases = {
        {"a bonus cell", "allocs", "select count(*) from allocs where Mat=129",
         [](TPR_Pers_tab1 &file) { typeBonusCell(file, u("5")); }},
        {"a career row", "carriere", "select count(*) from carriere where Etablis=:t",
         [](TPR_Pers_tab1 &file) {
             click(file.findChild<QPushButton *>(u("PageButton3")));
             auto *grid = file.findChild<ui::DbGrid *>(u("CarriereGrid"));
             ASSERT_NE(grid, nullptr);
             ASSERT_TRUE(grid->isVisible());
             click(grid->viewport());
             key(Qt::Key_Insert);
             ASSERT_EQ(Data1->Carriere.state(), db::State::Insert);
             testsupport::clickCell(grid, grid->currentIndex().row(), 0);
             type(u("متوسطة الأمير خالد"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        NewRowUser user;
        run("Fichier04Click", user);
        TPR_Pers_tab1 *file = staffFile();
        ASSERT_NE(file, nullptr);
        db::Table &staff = Data1->Personnels;
        const auto rowOf = [&staff](int mat) {
            const int index = staff.field(u("Mat")).index();
            for (int row = 0; row < staff.recordCount(); ++row) {
                if (staff.rowValue(row, index).toInt() == mat)
                    return row;
            }
            return -1;
        };
        ASSERT_GE(rowOf(127), 0);
        testsupport::clickCell(file->DBGrid1, rowOf(127), 0);
        ASSERT_EQ(staff.field(u("Nummat")).asInteger(), 10);
        click(file->CheckBox1);
        ASSERT_TRUE(file->CheckBox1->isChecked());
        const int shown = staff.recordCount();
        ASSERT_GT(shown, 3);
        ASSERT_GE(rowOf(129), 0);
        testsupport::clickCell(file->DBGrid1, rowOf(129), 0);
        ASSERT_EQ(staff.field(u("Mat")).asInteger(), 129);
        const QString all = u("select count(*) from ") + u(c.table);
        const QString his = all + u(" where Mat=129");
        const int before = database->scalar(all).toInt();
        const int beforeHis = database->scalar(his).toInt();

        // «المادة 1» changed with the keyboard, as on the professional data
        click(file->findChild<QPushButton *>(u("PageButton5")));
        click(file->findChild<QPushButton *>(u("ProfessionalButton")));
        auto *subject = file->findChild<ui::DbLookupComboBox *>(u("Nummat"));
        ASSERT_NE(subject, nullptr);
        click(subject);
        key(Qt::Key_Escape);
        ASSERT_EQ(testsupport::focused(), subject);
        for (int i = 0; i < 40 && subject->keyValue().toInt() != 20; ++i)
            key(subject->keyValue().toInt() < 20 ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(staff.field(u("Nummat")).asInteger(), 20);

        c.type(*file);
        run("Scol08Click", user);

        EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
        EXPECT_EQ(count("select Nummat from personns where Mat=129"), 20);
        EXPECT_EQ(database->scalar(his).toInt(), beforeHis + 1)
            << "the row not stored under its teacher";
        EXPECT_EQ(database->scalar(all).toInt(), before + 1)
            << "the row stored under another teacher";
        if (std::strcmp(c.table, "carriere") == 0) {
            EXPECT_EQ(text("select coalesce(group_concat(Mat), '') from carriere "
                           "where Etablis='متوسطة الأمير خالد'"),
                      u("129"));
            database->execSql(u("delete from carriere where Etablis='متوسطة الأمير خالد'"));
        } else {
            database->execSql(u("delete from allocs where Mat=129"));
        }
        database->execSql(u("update personns set Nummat=10 where Mat=129"));
        run("Fichier04Click", user);
        if (TPR_Pers_tab1 *again = staffFile(); again && again->CheckBox1->isChecked())
            click(again->CheckBox1);
        closeAll();
    }
}

// The departures register shown after 1 October: a new departure whose date, changed to one
// before it, takes it out of the view at its own save. The health line typed under it is stored
// under its pupil, never under the departure the list falls on; by a command, or by the health
// page's own «تسجيل», which stores the departure first.
TEST_F(KeptTyping, AHealthLineFollowsItsDepartureOutOfThePeriodShown)
{
    const QString pupil = u("21/0001");
    ASSERT_EQ(count("select count(*) from Eleves where Mat=:m", {{"m", pupil}}), 1);
    const int ann1 = count("select Ann1 from Societe");
    const QDate september(ann1, 9, 20);
    for (bool ownButton : {false, true}) {
        SCOPED_TRACE(ownButton ? "the page's «تسجيل»" : "left by a command");
        NewRowUser user;
        run("Scol6Click", user);
        ASSERT_EQ(ui::Form::front(), Sorties1);
        db::Table &rows = Data1->Sorties;
        click(Sorties1->RadioAfter);
        ASSERT_TRUE(Sorties1->RadioAfter->isChecked());
        ASSERT_GT(rows.recordCount(), 0) << "no departure for the list to fall on";
        const int departures = count("select count(*) from Sorties");
        const QString others = u("select coalesce(group_concat(Mat || Niv || Annee || "
                                 "coalesce(Sante, ''), '|'), '') from "
                                 "(select * from Sante where Mat<>:m order by Mat, Niv, Annee)");
        const QString before = database->scalar(others, {{u("m"), pupil}}).toString();

        click(Sorties1->NewBtn);
        ASSERT_EQ(rows.state(), db::State::Insert);
        // «...»: the pupil's code typed in the search's code box
        user.choose = [&pupil](QDialog &dialog) {
            auto *search = qobject_cast<TRech1 *>(&dialog);
            ASSERT_NE(search, nullptr);
            QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(search->Index4, &in);
            QTest::keyClicks(search->Index4, pupil);
            ASSERT_EQ(search->pupils().field(u("Mat")).asString(), pupil);
        };
        click(Sorties1->PupilPicker);
        ASSERT_EQ(rows.field(u("Mat")).asString(), pupil);

        clickTab(Sorties1->PageControl1, u("الصحة"));
        click(Sorties1->Sante);
        ASSERT_EQ(testsupport::focused(), Sorties1->Sante);
        key(Qt::Key_End, Qt::ControlModifier);
        const QString line = u(" فقر الدم ") + QString::number(int(ownButton));
        type(line);

        clickTab(Sorties1->PageControl1, u("قائمة التلاميذ"));
        const char *lineStored = "select count(*) from Sante where Sante like '%' || :t";
        EXPECT_EQ(count(lineStored, {{"t", line}}), 0) << "stored by a page change";
        ui::DbDateEdit *date = nullptr;
        for (ui::DbDateEdit *e : Sorties1->findChildren<ui::DbDateEdit *>(u("DateSortie"))) {
            if (e->isVisible())
                date = e;
        }
        ASSERT_NE(date, nullptr);
        click(date);
        key(Qt::Key_A, Qt::ControlModifier);
        type(september.toString(u("ddMMyyyy")));
        if (ownButton) {
            clickTab(Sorties1->PageControl1, u("الصحة"));
            ASSERT_TRUE(Sorties1->HealthPost->isEnabled());
            EXPECT_TRUE(Sorties1->Sante->toPlainText().endsWith(line));
            click(Sorties1->HealthPost);
            EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
            EXPECT_EQ(count("select count(*) from Sorties"), departures + 1)
                << "the line stored before its departure";
        }
        run("Scol08Click", user);

        EXPECT_TRUE(user.told.isEmpty()) << user.told.join(u("\n")).toStdString();
        EXPECT_EQ(count("select count(*) from Sorties"), departures + 1);
        EXPECT_EQ(text("select coalesce(group_concat(DateSortie), '') from Sorties where Mat=:m "
                       "and DateSortie=:d",
                       {{"m", pupil}, {"d", september.toString(Qt::ISODate)}}),
                  september.toString(Qt::ISODate))
            << "the departure not stored with its date";
        EXPECT_EQ(text("select coalesce(group_concat(Mat, ','), '') from Sante where Sante "
                       "like '%' || :t",
                       {{"t", line}}),
                  pupil)
            << "the line stored under another pupil";
        EXPECT_EQ(database->scalar(others, {{u("m"), pupil}}).toString(), before)
            << "another pupil's health changed";

        database->execSql(u("delete from Sorties where Mat=:m and DateSortie=:d"),
                          {{u("m"), pupil}, {u("d"), september.toString(Qt::ISODate)}});
        // the line taken off whichever row it went to: a row of its own, or added to one
        database->execSql(u("delete from Sante where Sante=:t"), {{u("t"), line}});
        database->execSql(u("update Sante set Sante=substr(Sante, 1, length(Sante) - length(:t)) "
                            "where Sante like '%' || :t"),
                          {{u("t"), line}});
        closeAll();
    }
}

} // namespace
