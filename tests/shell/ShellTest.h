#pragma once

#include "data/AccessCode.h"
#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/Application.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/AB1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"
#include "tests/support/school/School.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include <sqlite3.h>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Another workstation in the middle of a write: holds the write lock of a data folder's
// school.db until released. Exclusive, every read of this process waits for it, then fails as
// busy; reserved (a write not yet committing), reads go on and only writes wait.
class WriteLock
{
public:
    enum class Kind { Exclusive, Reserved };

    explicit WriteLock(const QString &dataFolder, Kind kind = Kind::Exclusive)
    {
        const QByteArray file = (dataFolder + QStringLiteral("/school.db")).toUtf8();
        const char *begin = kind == Kind::Exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE";
        if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            m_held = sqlite3_exec(m_db, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock() { release(); }
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

    bool held() const { return m_held; }
    void release()
    {
        if (!m_db)
            return;
        if (m_held)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
        m_held = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_held = false;
};

// A school of year 2024-2025 whose school-management code is "1111" and administration code
// "2222", and the program's main window over it.
class ShellTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ui::setUpApplication(*qApp); }

    void SetUp() override
    {
        school = std::make_unique<testsupport::School>();
        school->setYear(2024);
        setSchool(QStringLiteral("متوسطة الشهيد أحمد زبانة"));
        setCode(QStringLiteral("CemPasse"), QStringLiteral("1111"));
        setCode(QStringLiteral("RgfPasse"), QStringLiteral("2222"));
    }

    void TearDown() override
    {
        closeProgram();
        school.reset();
        // a date a test set must not reach the next test of the same process
        shell::setToday(QDate());
    }

    void setSchool(const QString &name)
    {
        school->database().execSql(QStringLiteral("update Societe set Nom=:n"), {{"n", name}});
    }
    void setCode(const QString &field, const QString &code)
    {
        school->database().execSql(QStringLiteral("update Societe set %1=:c").arg(field),
                                   {{"c", accesscode::hash(code)}});
    }

    void startProgram() { main = std::make_unique<TMain1>(); }
    void closeProgram()
    {
        main.reset();
        destroyData1();
    }

    // What the user does in the start dialog: picks a module (0 school management,
    // 1 administration, -1 none), types the code and presses OK.
    static ui::ScriptedInteraction::Action typeCode(int module, const QString &code)
    {
        return [module, code](QDialog &dialog) {
            auto &ab = dynamic_cast<TAB1 &>(dialog);
            if (module >= 0)
                ab.DBRadioGroup1->findChildren<QRadioButton *>().at(module)->click();
            ab.edit1->setText(code);
            ab.BitBtn1->click();
        };
    }

    // Runs the start dialog as the program does; returns its modal result.
    int runStart(ui::ScriptedInteraction &script, int module, const QString &code,
                 int wrongAnswers = 0)
    {
        script.answerModal(ui::ModalResult::Cancel, typeCode(module, code));
        for (int i = 0; i < wrongAnswers; ++i)
            script.answerMessage();
        auto *start = new TAB1(Main1);
        const int result = start->showModal();
        delete start;
        return result;
    }

    // A whole start with the right code: main window, start dialog, OK.
    int login(int module = 0, const QString &code = QStringLiteral("1111"))
    {
        if (!main)
            startProgram();
        ui::ScriptedInteraction script;
        return runStart(script, module, code);
    }

    // The ways a user leaves a window of the main window's frame.
    enum class Leaving { CloseBox, CtrlF4, Quit };
    // Leaves `window` that way (the window in front, for Ctrl+F4), the answers scripted: OK to
    // the one message that says which value was not stored, or Yes to the quitting question,
    // which says it.
    static void leaveBy(ui::Form &window, Leaving way, ui::ScriptedInteraction &script)
    {
        if (way == Leaving::Quit)
            script.answerMessage(ui::Button::Yes);
        else
            script.answerMessage();
        switch (way) {
        case Leaving::CloseBox:
            ASSERT_TRUE(window.subWindow());
            window.subWindow()->close();
            break;
        case Leaving::CtrlF4:
            testsupport::key(Qt::Key_F4, Qt::ControlModifier);
            break;
        case Leaving::Quit:
            shell::mainCommands()->run(QStringLiteral("QuiterClick"));
            break;
        }
        testsupport::settle();
    }

    // What the user was told, leaving that way, of the values not stored: the one message, or
    // for quitting the lines its one question gives before asking.
    static QString toldOnLeaving(const QStringList &said, Leaving way)
    {
        if (said.isEmpty())
            return {};
        if (way != Leaving::Quit)
            return said.last();
        const QString question = QStringLiteral("هل تريد فعلا مغادرة البرنامج");
        EXPECT_EQ(said.size(), 1) << said.join(QLatin1String("\n---\n")).toStdString();
        if (!said.last().endsWith(QLatin1Char('\n') + question)) {
            ADD_FAILURE() << "not the quitting question: " << said.last().toStdString();
            return {};
        }
        return said.last().chopped(question.size() + 1);
    }

    std::unique_ptr<testsupport::School> school;
    std::unique_ptr<TMain1> main;
};
