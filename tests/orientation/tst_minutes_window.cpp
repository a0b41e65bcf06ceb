// The orientation and admission minutes: the window's grid, the attendance list and the four
// printed pages, from the certificate-exam menu.
#include "data/Data1.h"
#include "orientation/DataCalc1.h"
#include "orientation/PvOriont1.h"
#include "orientation/SC_Etat091.h"
#include "platform/db/Database.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/ScriptedInteraction.h"
#include "shell/Main1_commands.h"
#include "tests/orientation/OrientationTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>

namespace {

// Drives the minutes window as a user would, from the menu command to the printed pages, and
// checks the cells, the stored rows and the page texts. withWindow scripts the modal answer and
// then runs the command, so a test's steps execute while the window is open and its checks on
// requests follow after it closes. Answers to questions and previews are queued before the click
// that raises them. The window itself is request 0 of the script, so questions and pages count
// from 1. The last test skips the window and exports the four pages straight from the report form.
class MinutesWindowTest : public OrientationTest
{
protected:
    // The base SetUp comes first because the school used here is created by it. The three pupils
    // give one passed in letters, one admitted to sciences with 9.5, and one repeating without a
    // stream, which the expected shares of thirds and halves rely on.
    void SetUp() override
    {
        OrientationTest::SetUp();
        school->addLevel(4, 1);
        pupil(u("أنثى"), u("بلقاسم"), 1, 11, 12.5, 25, 11);
        pupil(u("ذكر"), u("زيتوني"), 1, 12, 9.5, 10.25, 12);
        pupil(u("ذكر"), u("حمادي"), 2, 0, 7, 8, 0);
        school->database().execSql(
            u("UPDATE Prefers SET PvDate = '2025-06-22', PvHeure = '14h30'"));
        head = school->addStaff({{"Nom", u("مزيان")}, {"Prenom", u("كريم")},
                                 {"Cadre", u("أستاذ التعليم المتوسط")}});
        // The attendance list starts with one row of two members: the first is on the staff, while
        // 777 is a number this fixture gives to nobody.
        school->insert(u("PvAdmiss"), {{"Mat1", head}, {"Mat2", 777}});
        ASSERT_EQ(login(), ui::ModalResult::Ok);
    }

    // A stream or wish of 0 is stored as null, so the record looks like one where no choice was
    // made.
    void pupil(const QString &sex, const QString &nom, int decision, int stream, double exam,
               double admission, int wish)
    {
        const QString mat = school->addPupil({{"Niv", 4}, {"Sex", sex}, {"Nom", nom}});
        school->addResultsSheet(mat, {{"N_DesConsProf", decision},
                                      {"N_ChoixFinal", stream ? QVariant(stream) : QVariant()},
                                      {"N_ChoixEleve1", wish ? QVariant(wish) : QVariant()},
                                      {"M_BEF", exam}, {"M_Pass", admission}});
    }

    // Opens the minutes from the menu and runs what with the window shown.
    void withWindow(ui::ScriptedInteraction &script,
                    const std::function<void(TPvOriont1 &)> &what)
    {
        // The answer is queued before the command runs, as the command does not return until the
        // window closes. The cast is to a reference, so a dialog of another type throws instead of
        // handing the test a null pointer.
        script.answerModal(ui::ModalResult::Ok, [what](QDialog &dialog) {
            what(dynamic_cast<TPvOriont1 &>(dialog));
        });
        shell::mainCommands()->run(u("bem5Click"));
    }

    // The texts are joined with a bar so that a search can match a whole cell: "|3|" does not
    // match a 3 inside 33.33. A page that does not exist gives an empty string.
    static QString page(const ui::Request &request, int n = 0)
    {
        return request.pages.value(n).join(u("|"));
    }

    // Opens the editor of a cell of the attendance grid, as F2 does.
    static void openEditor(TPvOriont1 &w, int column)
    {
        // Works on the first row, the one seeded in SetUp. Column 0 holds the first member's
        // number, and 1 and 4 are the two name columns.
        ui::DbGrid *grid = w.DBGrid1;
        grid->setCurrentIndex(grid->model()->index(0, column));
        press(grid, Qt::Key_F2);
    }
    // Enter in a cell editor: the grid commits on the next turn of the event loop.
    static void commit(QWidget *editor)
    {
        press(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Picks a member by his number in the name column's drop-down; the names it offers.
    static QStringList pick(TPvOriont1 &w, int column, int member)
    {
        openEditor(w, column);
        // The editor of an earlier cell may not be deleted yet: the open one is visible.
        QList<QComboBox *> combos;
        for (QComboBox *c : w.DBGrid1->viewport()->findChildren<QComboBox *>()) {
            if (c->isVisible())
                combos << c;
        }
        // Exactly one editor must be open; with none or several the choice would be arbitrary, so
        // the pick is abandoned and the empty list also fails the caller's check.
        EXPECT_EQ(combos.size(), 1);
        if (combos.size() != 1)
            return {};
        QComboBox *combo = combos.first();
        // The names are copied before the commit, after which the drop-down may be deleted.
        QStringList names;
        for (int i = 0; i < combo->count(); ++i)
            names << combo->itemText(i);
        // The entry is found by the staff number stored with it, not by its text, so two members
        // with the same name would still be told apart.
        combo->setCurrentIndex(combo->findData(member));
        commit(combo);
        return names;
    }
    // Reads the database and not the window's table, so it shows what was really saved. It names
    // no row, as these tests keep a single one.
    QVariant stored(const char *field)
    {
        return school->value(u("PvAdmiss"), u(field));
    }

    int head = 0;
};

// Each name column drops down every staff member, whatever the staff list was filtered to;
// picking one stores his number and shows his name and post.
TEST_F(MinutesWindowTest, PickingANameStoresTheMembersNumber)
{
    const int bursar = school->addStaff({{"Nature", 2}, {"Nom", u("سعدي")}, {"Prenom", u("نورة")},
                                         {"Cadre", u("مقتصد")}});
    // Set before the window opens, to show that an earlier filter does not shorten the drop-down:
    // both members must still be counted and offered.
    Data1->Pers.setFilter(u("Nature=1"));
    ui::ScriptedInteraction script;
    QStringList offered;
    QStringList shown;
    withWindow(script, [&](TPvOriont1 &w) {
        w.show();
        offered = pick(w, 1, bursar);
        EXPECT_EQ(Data1->Pers.recordCount(), 2);
        // Replaces the unknown 777 in the second half of the row, so both halves of one record are
        // edited before it is saved.
        pick(w, 4, head);
        // These checks read the window's own table while it is open; the stored values are checked
        // after closing.
        db::Table &rows = w.DataCalc.PvAdmiss;
        EXPECT_EQ(rows.field(u("Mat1")).asInteger(), bursar);
        EXPECT_EQ(rows.field(u("Mat2")).asInteger(), head);
        for (const char *name : {"Nom1", "Poste1", "Nom2"})
            shown << rows.field(u(name)).asString().trimmed();
        w.SCButton7->click();
    });
    EXPECT_EQ(offered.size(), 2);
    EXPECT_TRUE(offered.contains(u("سعدي نورة"))) << offered.join(u(",")).toStdString();
    EXPECT_EQ(shown, (QStringList{u("سعدي نورة"), u("مقتصد"), u("مزيان كريم")}));
    EXPECT_EQ(stored("Mat1").toInt(), bursar);
    EXPECT_EQ(stored("Mat2").toInt(), head);
}

// A typed number that matches nobody is kept; the row shows and prints no name and no post.
TEST_F(MinutesWindowTest, ATypedNumberOfNobodyIsKeptWithEmptyNameAndPost)
{
    ui::ScriptedInteraction script;
    QStringList shown;
    withWindow(script, [&](TPvOriont1 &w) {
        w.show();
        openEditor(w, 0);
        QLineEdit *edit = nullptr;
        for (QLineEdit *e : w.DBGrid1->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisible())
                edit = e;
        }
        ASSERT_NE(edit, nullptr);
        // The old number is selected so that the typed 555 replaces it and is not added to it.
        edit->selectAll();
        type(edit, u("555"));
        commit(edit);
        db::Table &rows = w.DataCalc.PvAdmiss;
        EXPECT_EQ(rows.field(u("Mat1")).asInteger(), 555);
        for (const char *name : {"Nom1", "Poste1", "Nom2", "Poste2"})
            shown << rows.field(u(name)).asString();
        // The row is posted before printing, so the attendance page is made from the typed number.
        w.DataCalc.postPvAdmiss();
        script.answerPreview();
        w.SCButton6->click();
        w.SCButton7->click();
    });
    EXPECT_EQ(shown, (QStringList{QString(), QString(), QString(), QString()}));
    EXPECT_EQ(stored("Mat1").toInt(), 555);
    const QList<ui::Request> &asked = script.requests();
    // The window and one preview: the unknown number raised no message.
    ASSERT_EQ(asked.size(), 2);
    const QString attendance = page(asked[1]);
    // The title proves that this is the attendance page, without which the absence of the head's
    // name below would mean little.
    EXPECT_TRUE(attendance.contains(u("قــــــائمــــــــــة الحضـــــــــــــور")));
    EXPECT_FALSE(attendance.contains(u("مزيان"))) << attendance.toStdString();
    EXPECT_FALSE(attendance.contains(u("أستاذ التعليم المتوسط")));
}

TEST_F(MinutesWindowTest, TheGridShowsTheLevelInBothModes)
{
    ui::ScriptedInteraction script;
    QStringList present, admitted;
    withWindow(script, [&](TPvOriont1 &w) {
        // The letter is the column, A girls, B boys, C total and D share, and the digit is the
        // row. One girl and two boys make the 3 in C0, and one pupil of three gives 33.33 in D1.
        for (const char *name : {"A0", "B0", "C0", "C1", "C2", "C7", "C8", "D1", "D7", "D8"})
            present << w.cell(QString::fromLatin1(name));
        // The first readings are taken in the mode the window opens with; the click switches to
        // shares of the admitted. D1 goes from 1 of 3 to 1 of 2, while D7 stays at 2 of 3.
        w.Radio1->click();
        for (const char *name : {"D1", "D5", "D7", "D10"})
            admitted << w.cell(QString::fromLatin1(name));
    });
    EXPECT_EQ(present, (QStringList{u("1"), u("2"), u("3"), u("1"), u("0"), u("2"), u("1"),
                                    u("33.33"), u("66.67"), u("33.33")}));
    // Shares of the two admitted; no one struck off.
    EXPECT_EQ(admitted, (QStringList{u("50.00"), u("50.00"), u("66.67"), u("0.00")}));
}

TEST_F(MinutesWindowTest, StatisticsPageWithAndWithoutFigures)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPvOriont1 &w) {
        // The button asks its question first and then previews, so the two answers are queued in
        // that order.
        script.answerMessage(ui::Button::Yes).answerPreview();
        w.SCButton5->click();
        script.answerMessage(ui::Button::No).answerPreview();
        w.SCButton5->click();
    });
    const QList<ui::Request> &asked = script.requests();
    // The window, then a question and a page for each of the two clicks; the pages are therefore
    // requests 2 and 4.
    ASSERT_EQ(asked.size(), 5);
    EXPECT_EQ(asked[1].text, u("هل تريد طباعة الإحصائيات ؟"));
    const QString filled = page(asked[2]);
    EXPECT_TRUE(filled.contains(u("توزيع تلاميذ السنة الرابعة متوسط"))) << filled.toStdString();
    EXPECT_TRUE(filled.contains(u("عدد التلاميذ الحاضرين")));
    EXPECT_TRUE(filled.contains(u("|100.00|"))) << "the present are all the registered";
    EXPECT_TRUE(filled.contains(u("|66.67|")));
    const QString empty = page(asked[4]);
    EXPECT_TRUE(empty.contains(u("يملأ هذا الجدول بعد اجتماع مجلس الأساتذة")));
    EXPECT_FALSE(empty.contains(u("66.67")));
    // The total of three pupils must not appear as a cell of its own on the form left blank for
    // filling in by hand.
    EXPECT_FALSE(empty.contains(u("|3|"))) << empty.toStdString();
}

TEST_F(MinutesWindowTest, PupilsPageAsksForTheFinalDecision)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPvOriont1 &w) {
        script.answerMessage(ui::Button::Cancel);
        w.SCButton4->click();
        script.answerMessage(ui::Button::Yes).answerPreview();
        w.SCButton4->click();
        script.answerMessage(ui::Button::No).answerPreview();
        w.SCButton4->click();
    });
    const QList<ui::Request> &asked = script.requests();
    // The window, the cancelled question, then two pairs of question and page, which puts the
    // pages at 3 and 5.
    ASSERT_EQ(asked.size(), 6);
    EXPECT_EQ(asked[1].text, u("هل تريد طباعة التوجيه النهائي ؟"));
    EXPECT_EQ(asked[2].kind, ui::Request::Kind::Message) << "Cancel prints nothing";
    const QString full = page(asked[3]);
    // Highest admission key first.
    EXPECT_LT(full.indexOf(u("بلقاسم")), full.indexOf(u("زيتوني")));
    EXPECT_LT(full.indexOf(u("زيتوني")), full.indexOf(u("حمادي")));
    // The science pupil's wish, and his final stream.
    const QString science = u("جذع مشترك علوم و تكنولوجيا");
    // With the final decision the stream's name is printed twice for زيتوني; without it the wish
    // alone remains, hence the count of 1 further down.
    EXPECT_EQ(full.count(science), 2) << full.toStdString();
    EXPECT_TRUE(full.contains(u("(*) يرتب أولا الناجحون فيامتحان ش.ت.أ")));
    const QString blank = page(asked[5]);
    EXPECT_TRUE(blank.contains(u("زيتوني")));
    EXPECT_EQ(blank.count(science), 1) << blank.toStdString();
}

TEST_F(MinutesWindowTest, CoverAndAttendancePages)
{
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPvOriont1 &w) {
        script.answerPreview();
        w.SCButton3->click();
        script.answerPreview();
        w.SCButton6->click();
    });
    const QList<ui::Request> &asked = script.requests();
    // The window and two previews: neither of these buttons asks a question first.
    ASSERT_EQ(asked.size(), 3);
    const QString cover = page(asked[1]);
    EXPECT_TRUE(cover.contains(u("محضر اجتماع أساتذة السنة الرابعة متوسط"))) << cover.toStdString();
    EXPECT_TRUE(cover.contains(u("متوسطة الشهيد أحمد زبانة")));
    const QString attendance = page(asked[2]);
    EXPECT_TRUE(attendance.contains(u("قــــــائمــــــــــة الحضـــــــــــــور"))) << attendance.toStdString();
    EXPECT_TRUE(attendance.contains(u("14h30")));
    // Stored as 2025-06-22 and printed with the day first.
    EXPECT_TRUE(attendance.contains(u("22/06/2025")));
    EXPECT_TRUE(attendance.contains(u("مزيان كريم")));
    EXPECT_TRUE(attendance.contains(u("أستاذ التعليم المتوسط")));
    EXPECT_TRUE(attendance.contains(u("مدير المتوسطة")));
}

TEST_F(MinutesWindowTest, ClosingStoresTheMeetingAndAddsNoBlankMember)
{
    // Removes the seeded member so that the window opens on an empty attendance list.
    school->database().execSql(u("DELETE FROM PvAdmiss"));
    ui::ScriptedInteraction script;
    withWindow(script, [&](TPvOriont1 &w) {
        // The hour is left in an unposted edit on purpose: closing the window has to save it, as
        // nothing else here does.
        Data1->Prefers.edit();
        Data1->Prefers.field(u("PvHeure")).setValue(u("09:00"));
        w.SCButton7->click();
    });
    EXPECT_EQ(school->count(u("PvAdmiss")), 0);
    EXPECT_EQ(school->value(u("Prefers"), u("PvHeure")).toString(), u("09:00"));
}

TEST_F(MinutesWindowTest, EveryPageExportsToPdf)
{
    // VK_MINUTES_PDF names a folder to keep the files in, to look at them.
    QTemporaryDir scratch;
    // The temporary folder is deleted with its object at the end of the test, so files can be
    // looked at afterwards only in a folder named by the variable.
    const QString folder = qEnvironmentVariableIsSet("VK_MINUTES_PDF")
                               ? qEnvironmentVariable("VK_MINUTES_PDF")
                               : scratch.path();
    TSC_Etat091 form;
    // No window prepares the table here, so the test does it: closed first, then limited to the
    // fourth level, freed from its master table so that no current record narrows it, and put in
    // the order of the PV index.
    Data1->NootesOr.close();
    Data1->NootesOr.setFilter(u("Niv=4"));
    Data1->NootesOr.setFiltered(true);
    Data1->NootesOr.setMasterSource(nullptr);
    Data1->NootesOr.setIndexName(u("PV"));
    Data1->NootesOr.open();
    form.Members.open();
    // Counts and grid are computed from the same database as the pages, in the mode where shares
    // are of the pupils present.
    form.fillStatistics(orientation::minutes::grid(
        orientation::minutes::readCounts(Data1->Data), orientation::minutes::Mode::Present));
    const std::pair<report::Report *, const char *> pages[] = {{&form.QuickRep1, "page1.pdf"},
                                                               {&form.QuickRep2, "page2.pdf"},
                                                               {&form.QuickRep3, "page3.pdf"},
                                                               {&form.QuickRep4, "page4.pdf"}};
    for (const auto &[report, name] : pages) {
        SCOPED_TRACE(name);
        const QString file = folder + u("/") + QString::fromLatin1(name);
        EXPECT_TRUE(report->exportPdf(file));
        // The page count is read after the export, and each form has to fit on a single page.
        EXPECT_EQ(report->pageCount(), 1);
        // A low floor that catches an empty or barely started file; it says nothing about the
        // content.
        EXPECT_GT(QFileInfo(file).size(), 1000);
    }
    // Data1 is shared beyond this form, so the tables opened by hand are closed again before the
    // form goes away.
    form.Members.close();
    Data1->NootesOr.close();
}

} // namespace
