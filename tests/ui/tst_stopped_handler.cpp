// A handler that stops (an error, a silent stop) leaves the rows as they were before it ran: a
// row it put in edit or insert is cancelled, so that no later leave stores what it wrote; a row
// the user was editing before keeps his input.
#include "DataFixture.h"

#include "platform/db/Error.h"
#include "platform/db/Database.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "tests/support/UserInput.h"

#include <QFormLayout>
#include <QPushButton>

namespace {

using testsupport::click;
using testsupport::focused;

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// A pupil's mark box and a button whose handler the test gives.
class MarkWindow : public ui::Form
{
public:
    MarkWindow(db::DataSource &source, std::function<void()> handler)
        : ui::Form(nullptr)
    {
        auto *form = new QFormLayout(this);
        mark = new ui::DbEdit(&source, "Moy", this);
        form->addRow(u("المعدل :"), mark);
        button = new QPushButton(u("تحويل"), this);
        form->addRow(button);
        connectButton(button, std::move(handler));
    }

    ui::DbEdit *mark;
    QPushButton *button;
};

class StoppedHandlerTest : public DataTest
{
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        reader = std::make_unique<db::Database>("Reader", work->filePath("DATA"));
        reader->open();
    }
    void TearDown() override
    {
        window.reset();
        reader.reset();
        DataTest::TearDown();
    }

    MarkWindow &open(std::function<void()> handler)
    {
        window.reset();
        eleves->first();
        window = std::make_unique<MarkWindow>(*source, std::move(handler));
        window->resize(360, 160);
        testsupport::showActive(window.get());
        return *window;
    }

    // What another workstation reads.
    QString pupil(const char *mat)
    {
        return reader
            ->scalar(u("select Moy || '|' || coalesce(Obs, '') from Eleves where Mat=:m"),
                     {{"m", u(mat)}})
            .toString();
    }
    int subjects() { return reader->scalar(u("select count(*) from Matieres")).toInt(); }

    std::unique_ptr<db::Database> reader;
    std::unique_ptr<MarkWindow> window;
};

} // namespace

// Each way a handler writes and then stops: the rows are back in browse with what is stored,
// the user is told an error (not a silent stop), and closing the window stores nothing.
TEST_F(StoppedHandlerTest, WhatAStoppedHandlerBeganIsUndone)
{
    struct Case
    {
        const char *name;
        bool error; // told, else a silent stop
        std::function<void()> handler;
    };
    const auto failing = [](bool error) {
        if (error)
            throw db::Error(u("لم يوجد التلميذ"));
        db::abort();
    };
    const QList<Case> cases = {
        {"edit, error", true,
         [&, this] {
             eleves->field("Obs").setValue(u("محول"));
             failing(true);
         }},
        {"edit, silent stop", false,
         [&, this] {
             eleves->edit();
             eleves->field("Moy").setValue(3);
             failing(false);
         }},
        {"insert in another table", true,
         [&, this] {
             matieres->insert();
             matieres->field("Code").setValue(90);
             eleves->field("Obs").setValue(u("محول"));
             failing(true);
         }},
        {"edited by an inner handler that completed", false,
         [&, this] {
             ui::runGuarded([this] { eleves->field("Obs").setValue(u("محول")); });
             failing(false);
         }},
        {"posted in its own transaction, then edited again", true,
         [&, this] {
             db::Transaction transaction(*school);
             eleves->field("Obs").setValue(u("محول"));
             eleves->post();
             eleves->field("Moy").setValue(4);
             failing(true);
             transaction.commit();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = pupil("24/0001");
        const int subjectsBefore = subjects();
        MarkWindow &w = open(c.handler);
        ui::ScriptedInteraction script;
        if (c.error)
            script.answerError();
        click(w.button);
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.texts(ui::Request::Kind::Error),
                  c.error ? QStringList{u("لم يوجد التلميذ")} : QStringList{});
        EXPECT_EQ(eleves->state(), db::State::Browse);
        EXPECT_EQ(matieres->state(), db::State::Browse);
        EXPECT_EQ(eleves->field("Mat").asString(), u("24/0001"));
        EXPECT_EQ(w.mark->text(), u("12.5"));
        w.close();
        EXPECT_EQ(pupil("24/0001"), before);
        EXPECT_EQ(subjects(), subjectsBefore);
        EXPECT_EQ(script.requests().size(), c.error ? 1 : 0);
    }
}

// The user's typing is his: a row he put in edit before the handler stays in edit with it, and
// is stored by the window's close as any typing is.
TEST_F(StoppedHandlerTest, ARowTheUserWasEditingKeepsHisInput)
{
    MarkWindow &w = open([this] {
        matieres->insert();
        matieres->field("Code").setValue(90);
        db::abort();
    });
    ui::ScriptedInteraction script;
    click(w.mark);
    testsupport::key(Qt::Key_A, Qt::ControlModifier);
    testsupport::type(u("15"));
    click(w.button);
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 15);
    EXPECT_EQ(w.mark->text(), u("15"));
    EXPECT_EQ(matieres->state(), db::State::Browse);
    w.close();
    EXPECT_EQ(pupil("24/0001"), u("15|"));
    EXPECT_EQ(subjects(), 3);
}

// A handler that completes leaves its rows as it wants them: its edit stays for the window.
TEST_F(StoppedHandlerTest, AHandlerThatCompletesKeepsItsRowInEdit)
{
    MarkWindow &w = open([this] { eleves->field("Obs").setValue(u("محول")); });
    ui::ScriptedInteraction script;
    click(w.button);
    EXPECT_TRUE(script.requests().isEmpty());
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(eleves->field("Obs").asString(), u("محول"));
    eleves->cancel();
}
