// The absences page of the teachers' file driven as a user drives it: new, change and new
// again, each dialog confirmed by its key (Enter) or by a click on its OK button.
#include "staff/AbsDiag1.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/RdtDiag1.h"
#include "tests/staff/StaffTest.h"
#include "tests/support/UserInput.h"

#include "platform/ui/DateEdit.h"
#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/DbEdit.h"
#include "shell/StartWindows.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

enum class Confirm { Enter, Click };

const char *name(Confirm way)
{
    return way == Confirm::Enter ? "OK by Enter" : "OK by a click";
}

// The dialog in front, then OK as the user gives it. Enter goes to whatever has the focus.
void confirm(ui::DayHoursForm &dialog, Confirm way)
{
    testsupport::showActive(&dialog);
    if (way == Confirm::Enter)
        testsupport::key(Qt::Key_Return);
    else
        testsupport::click(dialog.OK);
}

// A click on a box's mark: at its start, on the right in a right-to-left window.
void clickBox(QWidget *box)
{
    const int y = box->height() / 2;
    testsupport::click(box, box->isRightToLeft() ? QPoint(box->width() - 6, y) : QPoint(6, y));
}

// A date typed over the box's text, then Tab.
void typeDate(QWidget *box, const QString &digits)
{
    testsupport::click(box);
    testsupport::type(digits);
    testsupport::key(Qt::Key_Tab);
}

struct Stored
{
    std::array<bool, 8> hours = {};
    std::array<QString, 8> classes = {};
};

} // namespace

class AbsencePageKeysTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        loginAsOffice();
        shell::setToday(aMonday);
        testsupport::showActive(main.get());
        shell::mainCommands()->run(u("Fichier04Click"));
        ASSERT_TRUE(PR_Pers_tab1);
        file = PR_Pers_tab1;
        testsupport::settle();
        ASSERT_TRUE(Data1->Personnels.locate(u("Mat"), teacher));
        testsupport::click(file->PageButtons[4]);
        ASSERT_EQ(file->activePage(), 4);
    }

    QPushButton *button(const char *name)
    {
        auto *b = file->findChild<QPushButton *>(QString::fromLatin1(name));
        EXPECT_TRUE(b) << name;
        return b;
    }

    // The member's rows of a table by their date, oldest first.
    QList<Stored> rows(const char *table, const char *date)
    {
        db::Query q(&school->database(), u("select * from %1 where Mat=:m order by %2")
                                            .arg(QString::fromLatin1(table),
                                                 QString::fromLatin1(date)));
        q.setParam(u("m"), teacher);
        q.open();
        QList<Stored> all;
        for (q.first(); !q.eof(); q.next()) {
            Stored row;
            for (int i = 0; i < 8; ++i) {
                row.hours[size_t(i)] = q.field(QStringLiteral("H%1").arg(i + 1)).asBoolean();
                row.classes[size_t(i)] = q.field(QStringLiteral("C%1").arg(i + 1)).asString();
            }
            all << row;
        }
        return all;
    }

    TPR_Pers_tab1 *file = nullptr;
    // Monday's lessons of the teacher: hours 1, 2 and 5.
    const std::array<bool, 8> mondayHours = {true, true, false, false, true, false, false, false};
    const std::array<QString, 8> mondayClasses = {u("1.م.2"), u("1.م.3"), {}, {}, u("2.م.1"),
                                                  {}, {}, {}};
};

// A one-day absence typed, changed and confirmed as it is, then another one typed: each OK
// stores its row once, by Enter as by a click, and every row keeps the classes of its hours.
TEST_F(AbsencePageKeysTest, NewChangeAndNewAgainKeepTheClasses)
{
    for (const Confirm way : {Confirm::Enter, Confirm::Click}) {
        SCOPED_TRACE(name(way));
        school->database().execSql(u("delete from Absences"));
        Data1->Absences.refresh();
        ui::ScriptedInteraction script;
        // New: today (Monday), the full day.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            EXPECT_EQ(Data1->Absences.state(), db::State::Insert);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        // Change, confirmed at once.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            EXPECT_EQ(Data1->Absences.state(), db::State::Edit);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        // New again: a new row, on the next Monday.
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TAbsDiag1 &>(d);
            EXPECT_EQ(Data1->Absences.state(), db::State::Insert);
            EXPECT_EQ(dialog.Debut->text(), u("14/10/2024"));
            EXPECT_EQ(dialog.c[0]->text(), u("1.م.2"));
            typeDate(dialog.Debut, u("21102024"));
            typeDate(dialog.Fin, u("21102024"));
            EXPECT_EQ(dialog.c[4]->text(), u("2.م.1"));
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        testsupport::click(button("AbsButton1"));
        testsupport::click(button("AbsButton2"));
        testsupport::click(button("AbsButton1"));
        EXPECT_EQ(script.remaining(), 0);
        // Nothing but the three dialogs: no error on the way.
        EXPECT_EQ(script.requests().size(), 3);
        EXPECT_TRUE(script.texts(ui::Request::Kind::Error).isEmpty());
        const QList<Stored> stored = rows("Absences", "Debut");
        ASSERT_EQ(stored.size(), 2);
        for (const Stored &row : stored) {
            EXPECT_EQ(row.hours, mondayHours);
            EXPECT_EQ(row.classes, mondayClasses);
        }
        EXPECT_EQ(Data1->Absences.recordCount(), 2);
        EXPECT_FALSE(Data1->Absences.isEditing());
    }
}

// The same for lateness: one hour each, its class kept through a change confirmed as it is.
TEST_F(AbsencePageKeysTest, LatenessNewChangeAndNewAgainKeepTheClasses)
{
    for (const Confirm way : {Confirm::Enter, Confirm::Click}) {
        SCOPED_TRACE(name(way));
        school->database().execSql(u("delete from Retards"));
        Data1->Retards.refresh();
        ui::ScriptedInteraction script;
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            EXPECT_EQ(Data1->Retards.state(), db::State::Insert);
            testsupport::showActive(&dialog);
            clickBox(dialog.h[1]);
            testsupport::click(dialog.Dure);
            testsupport::type(u("10"));
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            EXPECT_EQ(Data1->Retards.state(), db::State::Edit);
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &dialog = dynamic_cast<TRdtDiag1 &>(d);
            EXPECT_EQ(Data1->Retards.state(), db::State::Insert);
            testsupport::showActive(&dialog);
            typeDate(dialog.Dretard, u("21102024"));
            clickBox(dialog.h[4]);
            testsupport::click(dialog.Dure);
            testsupport::type(u("5"));
            confirm(dialog, way);
            EXPECT_FALSE(dialog.isVisible());
        });
        testsupport::click(button("RdtButton1"));
        testsupport::click(button("RdtButton2"));
        testsupport::click(button("RdtButton1"));
        EXPECT_EQ(script.remaining(), 0);
        EXPECT_EQ(script.requests().size(), 3);
        const QList<Stored> stored = rows("Retards", "DRetard");
        ASSERT_EQ(stored.size(), 2);
        const std::array<bool, 8> hour2 = {false, true, false, false, false, false, false, false};
        const std::array<bool, 8> hour5 = {false, false, false, false, true, false, false, false};
        EXPECT_EQ(stored[0].hours, hour2);
        EXPECT_EQ(stored[0].classes, (std::array<QString, 8>{QString(), u("1.م.3"), {}, {}, {}, {}, {}, {}}));
        EXPECT_EQ(stored[1].hours, hour5);
        EXPECT_EQ(stored[1].classes, (std::array<QString, 8>{QString(), {}, {}, {}, u("2.م.1"), {}, {}, {}}));
        EXPECT_FALSE(Data1->Retards.isEditing());
    }
}
