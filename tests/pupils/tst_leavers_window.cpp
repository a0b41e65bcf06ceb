// The leavers register window: a leaver recorded from his class, his success certificate,
// his final deletion and his reintegration, driven through the window's controls.
#include "PupilsTest.h"

#include "data/Data1.h"
#include "grades/Commands.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/ScriptedInteraction.h"
#include "pupils/ConfDiag1.h"
#include "pupils/Sortie71.h"
#include "shell/Main1_commands.h"
#include "tests/support/UserInput.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Level 1 with two classes and level 2 with one; in 1.م.1 the leaver and a classmate, in
// 1.م.2 a third pupil; one middle school.
class LeaversWindowTest : public PupilsTest
{
protected:
    void SetUp() override
    {
        PupilsTest::SetUp();
        school->addLevel(1, 2);
        school->addClass(1, 1);
        school->addClass(1, 2);
        school->addLevel(2, 1);
        school->addClass(2, 1);
        school->addPupil({{"Mat", u("24/0012")}, {"Num", 12}, {"Niv", 1}, {"NumClass", 1},
                          {"Nom", u("بوزيد")}, {"Prenom", u("كريم")}, {"Lieuness", u("وهران")},
                          {"Dtness", QDate(2013, 5, 4)}, {"Langue1", u("إنجليزية")},
                          {"Madm7", 12.5}, {"Pere", u("أحمد")}});
        school->addPupil({{"Mat", u("24/0013")}, {"Num", 13}, {"Niv", 1}, {"NumClass", 1},
                          {"Nom", u("زميل")}});
        school->addPupil({{"Mat", u("24/0020")}, {"Num", 20}, {"Niv", 1}, {"NumClass", 2},
                          {"Nom", u("منقول")}, {"Langue1", u("فرنسية")}});
        school->insert(u("Cem"), {{"Num", 3}, {"Label", u("متوسطة الأمير")}});
    }

    // Opens the window from the menu; body drives it, then it is closed.
    void run(const std::function<void(TSortie71 &)> &body)
    {
        ASSERT_EQ(login(), ui::ModalResult::Ok);
        grades::registerCommands();
        ASSERT_TRUE(shell::isWired(u("Scol07Click")));
        script.answerModal(ui::ModalResult::Cancel, [&](QDialog &d) {
            auto &w = dynamic_cast<TSortie71 &>(d);
            body(w);
        });
        shell::mainCommands()->run(u("Scol07Click"));
    }

    // The user's choice of key in a list of the window.
    static void choose(ui::DbLookupComboBox *list, const QString &text)
    {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        emit list->activated(index);
    }

    // The next message shown, answered OK, while click runs.
    QString message(QPushButton *button)
    {
        const int before = int(script.requests().size());
        script.answerMessage();
        button->click();
        if (int(script.requests().size()) <= before)
            return {};
        return script.requests().last().text;
    }

    // Pages of the next preview, while button runs.
    QList<QStringList> preview(QPushButton *button)
    {
        script.answerPreview();
        button->click();
        return script.requests().last().pages;
    }

    int pupils(const QString &mat) { return school->count(u("Eleves"), {{"Mat", mat}}); }
    QVariant leaver(const char *field, const testsupport::Row &where = {})
    {
        return school->value(u("Sortie7"), QString::fromUtf8(field), where);
    }

    ui::ScriptedInteraction script;
};

// The text that follows caption on the page.
QString after(const QStringList &page, const QString &caption)
{
    const int at = int(page.indexOf(caption));
    return at >= 0 && at + 1 < page.size() ? page[at + 1] : QStringLiteral("<none>");
}

TEST_F(LeaversWindowTest, LeaverRecordedCertifiedStruckOffAndReintegrated)
{
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        EXPECT_EQ(w.windowTitle(), u("خروج التلميذ السنة 6 أساسي - شهادة النجاح -"));
        EXPECT_EQ(w.PageControl1->currentWidget(), w.ListPage);
        EXPECT_EQ(w.PageControl2->currentWidget(), w.PupilPage);
        // Only the first level is offered.
        EXPECT_EQ(d.Divs.recordCount(), 1);
        EXPECT_EQ(w.Niv->count(), 1);
        EXPECT_TRUE(w.b6->isEnabled());
        EXPECT_FALSE(w.b8->isEnabled());

        // A new record of an empty register is number 1, filled from the chosen pupil.
        w.b6->click();
        EXPECT_EQ(d.Sortie7.state(), db::State::Insert);
        EXPECT_EQ(d.Sortie7.field(u("NumSortie")).asInteger(), 1);
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        EXPECT_FALSE(w.b5->isEnabled());
        EXPECT_FALSE(w.b10->isEnabled());
        EXPECT_TRUE(w.b8->isEnabled());
        choose(w.Niv, d.Divs.field(u("Label")).asString());
        choose(w.NumClass, u("1.م.1"));
        EXPECT_EQ(d.classes.field(u("NumClass")).asInteger(), 1);
        QStringList offered;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
            for (d.eleves.first(); !d.eleves.eof(); d.eleves.next())
                offered << d.eleves.field(u("Mat")).asString();
            ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0012")));
        });
        w.SpeedButton1->click();
        EXPECT_EQ(offered, (QStringList{u("24/0012"), u("24/0013")}));
        EXPECT_EQ(d.Sortie7.field(u("Mat")).asString(), u("24/0012"));
        EXPECT_EQ(d.Sortie7.field(u("Pere")).asString(), u("أحمد"));
        EXPECT_EQ(d.Sortie7.field(u("NumSortie")).asInteger(), 1);
        d.Sortie7.field(u("NewEts")).setValue(3);
        d.Sortie7.field(u("Dicip")).setValue(u("جيد"));
        w.b8->click();
        EXPECT_EQ(d.Sortie7.state(), db::State::Browse);
        EXPECT_EQ(school->count(u("Sortie7")), 1);
        EXPECT_EQ(leaver("Nom").toString(), u("بوزيد"));
        EXPECT_EQ(leaver("NumSortie").toInt(), 1);
        EXPECT_FALSE(leaver("Valid").toBool());
        EXPECT_TRUE(w.b10->isEnabled());

        // The next new record is number 2; cancelled, nothing is kept.
        w.b6->click();
        EXPECT_EQ(d.Sortie7.field(u("NumSortie")).asInteger(), 2);
        w.b9->click();
        EXPECT_EQ(school->count(u("Sortie7")), 1);

        // His certificate: one page, his English ticked, the register back unfiltered.
        const QList<QStringList> pages = preview(w.ToolButton3);
        ASSERT_EQ(pages.size(), 1);
        const QStringList &page = pages[0];
        const QString text = page.join(u("|"));
        for (const QString &expected : {u("شهادة نجاح"), u("بوزيد كريم"), u("2013/05/04"),
                                        u("وهران"), u("12.50"), u("متوسطة الأمير")})
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
        EXPECT_EQ(after(page, u("الرقم :")), u("1"));
        EXPECT_EQ(after(page, u("إنجليزية")), u("X"));
        EXPECT_NE(after(page, u("فرنسية")), u("X"));
        EXPECT_FALSE(d.Sortie7.isFiltered());
        EXPECT_EQ(d.Sortie7.field(u("Mat")).asString(), u("24/0012"));

        // Struck off: the pupil goes, his classmate stays, the record is marked and dated.
        EXPECT_EQ(message(w.b5), u("تم حذف التلميذ بنجاح"));
        EXPECT_EQ(pupils(u("24/0012")), 0);
        EXPECT_EQ(pupils(u("24/0013")), 1);
        EXPECT_TRUE(leaver("Valid").toBool());
        EXPECT_EQ(leaver("DateSortie").toDate(), QDate::currentDate());
        EXPECT_EQ(message(w.b5), u("هذا التلميذ قد تم حذفه نهائيا"));
        // A record taken off the roll cannot be deleted.
        EXPECT_EQ(message(w.b7), u("هذا التلميذ قد تم تحويله غلى الأرشيف"));
        EXPECT_EQ(school->count(u("Sortie7")), 1);

        // Reintegrated after the confirmation showing the exit date: back under his code.
        QStringList confirmed;
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &c) {
            auto &confirm = dynamic_cast<TConfDiag1 &>(c);
            confirmed << confirm.Mat->text() << confirm.DateLabel->text();
        });
        EXPECT_EQ(message(w.b11), u("لقد تم إعادة إدماج التلميذ بنجاح"));
        EXPECT_EQ(confirmed, (QStringList{u("24/0012"), u("تاريخ الخروج")}));
        EXPECT_EQ(pupils::confDiag().DateLabel->text(), u("تاريخ الدخول"));
        EXPECT_EQ(pupils(u("24/0012")), 1);
        EXPECT_EQ(school->value(u("Eleves"), u("Num"), {{"Mat", u("24/0012")}}).toInt(), 12);
        EXPECT_EQ(school->value(u("Eleves"), u("NumClass"), {{"Mat", u("24/0012")}}).toInt(), 1);
        EXPECT_EQ(school->count(u("Sortie7")), 0);
        EXPECT_TRUE(d.eleves.locate(u("Mat"), u("24/0012")));
        w.b10->click();
    });
    // Closing gives the data module back its levels and its register closed.
    EXPECT_TRUE(Data1->Divs.filter().isEmpty());
    EXPECT_FALSE(Data1->Sortie7.isActive());
    EXPECT_FALSE(bool(Data1->S_Sortie7.onStateChange));
}

// Showing a record puts the class cursors on its class: the final deletion looks for the
// pupil there, and a pupil moved meanwhile to another class is not found.
TEST_F(LeaversWindowTest, FinalDeletionLooksInTheClassOfTheRecord)
{
    school->insert(u("Sortie7"), {{"Mat", u("24/0020")}, {"Niv", 1}, {"NumClass", 2},
                                  {"NumSortie", 1}, {"Valid", false}});
    school->insert(u("Sortie7"), {{"Mat", u("24/0013")}, {"Niv", 1}, {"NumClass", 2},
                                  {"NumSortie", 2}, {"Valid", false}});
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        ASSERT_TRUE(d.Sortie7.locate(u("NumSortie"), 2));
        EXPECT_EQ(d.classes.field(u("NumClass")).asInteger(), 2);
        // Nobody found: the user is told, and the record is left as it was.
        EXPECT_EQ(message(w.b5), u("لم يحذف التلميذ: لا يوجد تلميذ رمزه «24/0013» في قسمه"));
        EXPECT_EQ(pupils(u("24/0013")), 1);
        EXPECT_EQ(d.Sortie7.state(), db::State::Browse);
        EXPECT_TRUE(d.Sortie7.field(u("DateSortie")).isNull());

        ASSERT_TRUE(d.Sortie7.locate(u("NumSortie"), 1));
        EXPECT_EQ(message(w.b5), u("تم حذف التلميذ بنجاح"));
        EXPECT_EQ(pupils(u("24/0020")), 0);
        EXPECT_EQ(pupils(u("24/0013")), 1);
        w.b10->click();
    });
}

// The box of the first foreign language carries the X; French is the first box.
TEST_F(LeaversWindowTest, CertificateTicksTheFirstForeignLanguage)
{
    school->insert(u("Sortie7"), {{"Mat", u("24/0020")}, {"Niv", 1}, {"NumClass", 2},
                                  {"NumSortie", 1}, {"Nom", u("منقول")},
                                  {"Langue1", u("فرنسية")}});
    school->insert(u("Sortie7"), {{"Mat", u("24/0013")}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumSortie", 2}, {"Nom", u("زميل")},
                                  {"Langue1", u("إنجليزية")}});
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        const struct {
            int number;
            const char *name;
            const char *french;
            const char *english;
        } cases[] = {{1, "منقول", "X", ""}, {2, "زميل", "", "X"}};
        for (const auto &c : cases) {
            SCOPED_TRACE(c.number);
            ASSERT_TRUE(d.Sortie7.locate(u("NumSortie"), c.number));
            const QList<QStringList> pages = preview(w.ToolButton3);
            ASSERT_EQ(pages.size(), 1);
            EXPECT_TRUE(pages[0].join(u("|")).contains(u(c.name)));
            EXPECT_EQ(after(pages[0], u("فرنسية")) == u("X"), u(c.french) == u("X"));
            EXPECT_EQ(after(pages[0], u("إنجليزية")) == u("X"), u(c.english) == u("X"));
            EXPECT_EQ(d.Sortie7.field(u("NumSortie")).asInteger(), c.number);
        }
        w.b10->click();
    });
}

// Deleting asks with the record's number; choosing another pupil for a record already in
// the register keeps its number.
TEST_F(LeaversWindowTest, DeleteAsksAndARecordKeepsItsNumber)
{
    school->insert(u("Sortie7"), {{"Mat", u("24/0013")}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumSortie", 7}, {"Nom", u("زميل")}, {"Valid", false}});
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        ASSERT_FALSE(d.Sortie7.isEmpty());
        script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
            ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0012")));
        });
        w.SpeedButton1->click();
        EXPECT_EQ(d.Sortie7.field(u("Mat")).asString(), u("24/0012"));
        EXPECT_EQ(d.Sortie7.field(u("NumSortie")).asInteger(), 7);
        w.b8->click();
        EXPECT_EQ(leaver("NumSortie").toInt(), 7);

        script.answerMessage(ui::Button::No);
        w.b7->click();
        EXPECT_EQ(script.requests().last().text,
                  u("هل تريد فعللا حذف التلميذ رقم  \"7\"  "));
        EXPECT_EQ(school->count(u("Sortie7")), 1);
        script.answerMessage(ui::Button::Yes);
        w.b7->click();
        EXPECT_EQ(school->count(u("Sortie7")), 0);
        w.b10->click();
    });
}

// The window's frame closed over a «جديد» (its own close button is off meanwhile): a leaver
// typed or picked is stored as «تسجيل» stores him, nothing said; one holding only his exit
// number goes with the window, nothing said.
TEST_F(LeaversWindowTest, ClosingTheFrameStoresTheLeaverTypedOrPickedAndDropsAnEmptyOne)
{
    enum class Input { None, Typed, Picked };
    for (const Input input : {Input::None, Input::Typed, Input::Picked}) {
        SCOPED_TRACE(int(input));
        school->database().execSql(u("delete from Sortie7"));
        run([&](TSortie71 &w) {
            TData1 &d = *Data1;
            testsupport::showActive(&w);
            testsupport::click(w.b6);
            ASSERT_EQ(d.Sortie7.state(), db::State::Insert);
            EXPECT_FALSE(w.b10->isEnabled());
            if (input == Input::Typed) {
                auto *reason = w.findChild<ui::DbEdit *>(u("ObsSortie"));
                ASSERT_NE(reason, nullptr);
                testsupport::click(reason);
                ASSERT_EQ(testsupport::focused(), reason);
                testsupport::type(u("نقل"));
            } else if (input == Input::Picked) {
                // (the pupil alone chosen: the class lists left as they stand)
                script.answerModal(ui::ModalResult::Ok, [&](QDialog &) {
                    ASSERT_TRUE(d.classes.locate(u("Niv;NumClass"), {1, 1}));
                    ASSERT_TRUE(d.eleves.locate(u("Mat"), u("24/0012")));
                });
                testsupport::click(w.SpeedButton1);
            }
            const int asked = int(script.requests().size());
            w.close();
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(int(script.requests().size()), asked) << "something was said";
        });
        EXPECT_EQ(school->count(u("Sortie7")), input == Input::None ? 0 : 1);
        if (input == Input::Typed)
            EXPECT_EQ(leaver("ObsSortie").toString(), u("نقل"));
        if (input == Input::Picked)
            EXPECT_EQ(leaver("Mat").toString(), u("24/0012"));
        if (input != Input::None)
            EXPECT_EQ(leaver("NumSortie").toInt(), 1);
    }
}

// A leaver the register refuses as the frame is closed: the user is told why, the window
// stays open on him as typed; stored once the register takes him.
TEST_F(LeaversWindowTest, ALeaverRefusedAsTheFrameIsClosedKeepsTheWindowOpen)
{
    school->database().execSql(u("create trigger refuse before insert on Sortie7 begin "
                                 "select raise(abort, 'disk full'); end"));
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        testsupport::showActive(&w);
        testsupport::click(w.b6);
        auto *reason = w.findChild<ui::DbEdit *>(u("ObsSortie"));
        ASSERT_NE(reason, nullptr);
        testsupport::click(reason);
        testsupport::type(u("نقل"));
        script.answerMessage();
        const int asked = int(script.requests().size());
        w.close();
        ASSERT_EQ(int(script.requests().size()), asked + 1) << "the refusal was not told";
        const ui::Request &told = script.requests().last();
        EXPECT_EQ(told.kind, ui::Request::Kind::Message);
        EXPECT_TRUE(told.text.contains(u("فبقيت النافذة مفتوحة"))) << told.text.toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(d.Sortie7.state(), db::State::Insert);
        EXPECT_EQ(d.Sortie7.field(u("ObsSortie")).asString(), u("نقل"));
        EXPECT_EQ(reason->text(), u("نقل"));
        EXPECT_EQ(school->count(u("Sortie7")), 0);

        school->database().execSql(u("drop trigger refuse"));
        w.close();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(school->count(u("Sortie7")), 1);
    EXPECT_EQ(leaver("ObsSortie").toString(), u("نقل"));
}

// A final deletion that does not happen (nobody of that code in the record's class; the
// register refusing the mark after the pupil's removal): the user is told why each time, the
// pupil stays on the roll, and closing the window stores nothing of it: no date, no mark.
TEST_F(LeaversWindowTest, AFinalDeletionThatFailsLeavesNothingForTheClose)
{
    school->insert(u("Sortie7"), {{"Mat", u("24/0012")}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumSortie", 1}, {"Valid", false}});
    school->insert(u("Sortie7"), {{"Mat", u("24/0099")}, {"Niv", 1}, {"NumClass", 1},
                                  {"NumSortie", 2}, {"Valid", false}});
    school->database().execSql(u("create trigger refuse before update on Sortie7 "
                                 "when new.Mat='24/0012' begin "
                                 "select raise(abort, 'disk full'); end"));
    run([&](TSortie71 &w) {
        TData1 &d = *Data1;
        testsupport::showActive(&w);
        for (int number : {2, 1}) {
            SCOPED_TRACE(number);
            ASSERT_TRUE(d.Sortie7.locate(u("NumSortie"), number));
            ASSERT_TRUE(w.b5->isEnabled());
            script.answerMessage();
            const int asked = int(script.requests().size());
            testsupport::click(w.b5);
            ASSERT_EQ(int(script.requests().size()), asked + 1) << "the user was not told";
            const QString told = script.requests().last().text;
            EXPECT_TRUE(told.startsWith(u("لم يحذف التلميذ: "))) << told.toStdString();
            if (number == 2)
                EXPECT_EQ(told, u("لم يحذف التلميذ: لا يوجد تلميذ رمزه «24/0099» في قسمه"));
            EXPECT_EQ(d.Sortie7.state(), db::State::Browse);
            EXPECT_FALSE(d.Sortie7.field(u("Valid")).asBoolean());
            EXPECT_TRUE(w.b10->isEnabled());
        }
        const int asked = int(script.requests().size());
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(int(script.requests().size()), asked) << "something was said";
    });
    EXPECT_EQ(pupils(u("24/0012")), 1);
    for (const char *mat : {"24/0012", "24/0099"}) {
        SCOPED_TRACE(mat);
        EXPECT_TRUE(leaver("DateSortie", {{"Mat", u(mat)}}).isNull());
        EXPECT_FALSE(leaver("Valid", {{"Mat", u(mat)}}).toBool());
    }
}

} // namespace
