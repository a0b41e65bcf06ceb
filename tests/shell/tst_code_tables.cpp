// The code-table editors: provinces, holidays, rooms, primary and secondary schools, streams,
// remarks, decisions and orientation coefficients.
#include "SettingsTest.h"

#include "platform/ui/DbGrid.h"
#include "shell/CodeTableWindow.h"
#include "shell/Conges1.h"
#include "shell/Ecoprofs1.h"
#include "shell/Lycees1.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QTest>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

using CodeTablesTest = SettingsTest;

// Opens a window by its command and runs what the user does in it.
template<typename W>
void inWindow(ui::ScriptedInteraction &script, std::function<void(W &)> action)
{
    // The action is copied into the script and runs later, when the command opens the window, so
    // variables it holds by reference must still exist then. Casting to a reference throws
    // std::bad_cast if the command opens a window of another class. Callers name W themselves, as
    // it cannot be deduced from a lambda.
    script.answerModal(ui::ModalResult::Cancel,
                       [action](QDialog &dialog) { action(dynamic_cast<W &>(dialog)); });
}

TEST_F(CodeTablesTest, ListEditorsStoreTheirPendingEditOnClosing)
{
    school->insert(u("Salles"), {{"Numsall", u("7")}, {"Type", u("عادية")}});
    school->insert(u("Observat"), {{"Num", 30}, {"Label", u("عمل حسن")}});
    school->insert(u("Oriont"), {{"Num", 30}, {"Label", u("جذع مشترك")}});
    for (db::Dataset *d : std::initializer_list<db::Dataset *>{&Data1->salles, &Data1->Observ,
                                                               &Data1->Oriont}) {
        // The rows above went straight into the database, behind the open datasets, which would
        // not find them without a refresh.
        d->refresh();
    }
    struct Case
    {
        const char *handler;
        db::Table *dataset;
        QVariant key;
        const char *keyField;
        const char *field;
        QVariant value;
        const char *table;
        const char *caption;
        const char *closeCaption;
    };
    TData1 &d = *Data1;
    const Case cases[] = {
        {"Fichier08Click", &d.salles, u("7"), "Numsall", "Type", u("مخبر"), "Salles",
         "جدول الحجرات", "         إغــــــــــــــــــــلاق         (Esc)"},
        {"Fichier1202Click", &d.Observ, 30, "Num", "Label", u("عمل متوسط"), "Observat",
         "الملاحظات", "              إغــــــــــــــــــــلاق            (Esc)"},
        {"Fichier1204Click", &d.Oriont, 30, "Num", "Label", u("جذع مشترك آداب"), "Oriont", "",
         "             إغــــــــــــــــــــلاق               (Esc)"},
        {"Fichier1206Click", &d.CoofOrio, 40, "NumMat", "Coof_S", 3, "CoofOrio",
         "معامل مواد النوجيه", "         إغــــــــــــــــــــلاق          (Esc)"},
        {"Fichier1218Click", &d.Wilayas, 5, "Code", "Label", u("الأغواط الجديدة"), "Wilayas", " ",
         "           إغــــــــــــــــــــلاق          (Esc)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handler);
        ui::ScriptedInteraction script;
        inWindow<CodeTableWindow>(script, [&](CodeTableWindow &w) {
            EXPECT_EQ(w.windowTitle(), u(c.caption));
            EXPECT_EQ(w.closeButton->text(), u(c.closeCaption));
            // The window works on the data module's own dataset, so moving the cursor here chooses
            // the row being edited. A failing ASSERT leaves just this lambda; the window is still
            // closed by the script.
            ASSERT_TRUE(c.dataset->locate(u(c.keyField), c.key));
            c.dataset->edit();
            c.dataset->field(u(c.field)).setValue(c.value);
            // The edit has not been posted at this point, so if the new value is found in the
            // table, closing has stored it.
            w.closeButton->click();
        });
        run(c.handler);
        // Looks the row up by its key in the stored table, not in the dataset, which could show a
        // value that was never written.
        EXPECT_EQ(stored(c.table, c.field, {{c.keyField, c.key}}), c.value);
        EXPECT_EQ(c.dataset->state(), db::State::Browse);
    }
}

// Closed with a new row of its grid, by its button or its frame: the row is stored when the
// user typed in it; left as the grid's Insert made it, it is dropped without a word.
TEST_F(CodeTablesTest, ClosingStoresANewRowTypedInAndDropsAnEmptyOne)
{
    school->insert(u("Salles"), {{"Numsall", u("7")}, {"Type", u("عادية")}});
    school->insert(u("Observat"), {{"Num", 30}, {"Label", u("عمل حسن")}});
    school->insert(u("Oriont"), {{"Num", 30}, {"Label", u("جذع مشترك")}});
    TData1 &d = *Data1;
    for (db::Dataset *ds : std::initializer_list<db::Dataset *>{&d.salles, &d.Observ, &d.Oriont})
        ds->refresh();
    struct Case
    {
        const char *handler;
        db::Table *dataset;
        const char *table;
        int column; // the grid's column typed in
        const char *field;
        const char *typed;
    };
    const Case cases[] = {
        {"Fichier08Click", &d.salles, "Salles", 0, "Numsall", "88"},
        {"Fichier1202Click", &d.Observ, "Observat", 0, "Num", "88"},
        {"Fichier1204Click", &d.Oriont, "Oriont", 0, "Num", "88"},
        {"Fichier1218Click", &d.Wilayas, "Wilayas", 0, "Code", "88"},
    };
    for (const Case &c : cases) {
        // Four tables, two ways of closing and two kinds of row give 16 rounds, each with a script
        // of its own.
        for (const bool byFrame : {false, true}) {
            for (const bool typing : {false, true}) {
                SCOPED_TRACE(std::string(c.handler) + (byFrame ? " frame" : " button")
                             + (typing ? " typed" : " empty"));
                // An earlier round of the same table may have stored row 88. It has to go before
                // the rows are counted, or the next typed row would meet a number already in use.
                school->database().execSql(
                    u("delete from %1 where %2 = 88").arg(u(c.table), u(c.field)));
                c.dataset->refresh();
                const int before = school->count(u(c.table));
                ui::ScriptedInteraction script;
                inWindow<CodeTableWindow>(script, [&](CodeTableWindow &w) {
                    // Real clicks and keys go to the widget with the focus, so the window has to
                    // be shown and active first.
                    testsupport::showActive(&w);
                    testsupport::clickCell(w.DBGrid1, 0, c.column);
                    // (the click opened the cell's editor: Esc closes it, the grid keeps the
                    // keys)
                    if (testsupport::focused() != w.DBGrid1)
                        testsupport::key(Qt::Key_Escape);
                    ASSERT_EQ(testsupport::focused(), w.DBGrid1);
                    // The key press, not a call on the dataset, makes the new row, because the
                    // rule under test concerns the row as the grid leaves it.
                    testsupport::key(Qt::Key_Insert);
                    ASSERT_EQ(c.dataset->state(), db::State::Insert);
                    if (typing)
                        testsupport::type(u(c.typed));
                    if (byFrame)
                        w.close();
                    else
                        // (no settling after: the window, freed by its close, is still
                        // the script's until it has the result)
                        QTest::mouseClick(w.closeButton, Qt::LeftButton);
                    EXPECT_FALSE(w.isVisible());
                });
                run(c.handler);
                // Opening the window is itself one request; a question or an error message would
                // be a second.
                EXPECT_EQ(script.requests().size(), 1) << "something was said";
                EXPECT_EQ(school->count(u(c.table)), before + (typing ? 1 : 0));
                EXPECT_EQ(school->count(u(c.table), {{c.field, 88}}), typing ? 1 : 0);
                EXPECT_EQ(c.dataset->state(), db::State::Browse);
            }
        }
    }
}

TEST_F(CodeTablesTest, CodeTablesPrintTheirRules)
{
    ui::ScriptedInteraction script;
    inWindow<CodeTableWindow>(script, [](CodeTableWindow &w) {
        QStringList texts;
        for (QLabel *label : w.findChildren<QLabel *>())
            texts << label->text();
        // The whole list is compared, so a label added, missing or out of order fails the test as
        // well as a changed text.
        EXPECT_EQ(texts, (QStringList{u("التسجيل رقم 0 لا يملئ"),
                                      u("يجب عدم تغيير أرقام التسجيلات الحالية"),
                                      u("و إستعمل أرقام أخرى لتسجيلاتك الشخصية"),
                                      u("101 معفي(ة)")}));
    });
    run("Fichier1202Click");
}

TEST_F(CodeTablesTest, DecisionsCannotBeEdited)
{
    ui::ScriptedInteraction script;
    inWindow<CodeTableWindow>(script, [](CodeTableWindow &w) {
        EXPECT_EQ(w.windowTitle(), u("قرارات مجلس الأساتذة"));
        // Read-only is checked on the grid itself, the place where the other tables are typed in.
        EXPECT_TRUE(w.DBGrid1->isReadOnly());
    });
    run("Fichier1203Click");
}

TEST_F(CodeTablesTest, HolidaysTermRowsFixedOtherRowsAdded)
{
    ui::ScriptedInteraction script;
    inWindow<TConges1>(script, [](TConges1 &w) {
        ASSERT_EQ(w.Table1.recordCount(), 2);
        EXPECT_EQ(w.Table2.recordCount(), 0);
        // No term holiday is added.
        QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        // The key is sent straight to the grid and handled before the call returns, so the state
        // can be checked at once and no focus is needed.
        QApplication::sendEvent(w.DBGrid1, &ins);
        EXPECT_EQ(w.Table1.state(), db::State::Browse);
        EXPECT_EQ(w.Table1.recordCount(), 2);
        // A term holiday's dates change.
        w.Table1.first();
        w.Table1.edit();
        w.Table1.field(u("Du")).setValue(QDate(2024, 12, 19));
        // Another holiday is numbered after them and stays below.
        w.Table2.insert();
        w.Table2.field(u("Label")).setValue(u("عيد الفطر"));
        w.Table2.field(u("Du")).setValue(QDate(2025, 3, 30));
        // Both tables hold a change that has not been posted: the moved date in Table1 and the new
        // row in Table2. Closing has to store the two of them.
        w.BitBtn1->click();
    });
    run("Fichier09Click");
    EXPECT_EQ(school->count(u("Conges")), 3);
    // The window gives the number, as the test sets none. It must be above 2 so that the new
    // holiday does not fall among the two term rows.
    EXPECT_GT(stored("Conges", "Num", {{"Label", u("عيد الفطر")}}).toInt(), 2);
    EXPECT_EQ(stored("Conges", "Du", {{"Num", 1}}).toDate(), QDate(2024, 12, 19));
    // The data module's holidays show the new row.
    EXPECT_EQ(Data1->Conges.recordCount(), 3);
}

TEST_F(CodeTablesTest, PrimarySchoolCountStoredOnClosing)
{
    school->insert(u("Etablis"), {{"Nom", u("مدرسة الأمل")}, {"G1", 2}, {"E1F", 30},
                                  {"E1G", 25}});
    Data1->Etablis.refresh();
    ui::ScriptedInteraction script;
    inWindow<TEcoprofs1>(script, [](TEcoprofs1 &w) {
        EXPECT_EQ(w.windowTitle(), u("تعداد التلاميذ"));
        // The pupils of a year are calculated: girls and boys.
        auto *total = w.findChild<ui::DbEdit *>(u("E1"));
        ASSERT_NE(total, nullptr);
        // 30 girls (E1F) and 25 boys (E1G) make 55.
        EXPECT_EQ(total->text(), u("55"));
        EXPECT_TRUE(total->isReadOnly());
        // The typed count is left unposted, and the close button has to store it.
        retype(w, "E1F", u("31"));
        w.closeButton->click();
    });
    run("Scol13Click");
    EXPECT_EQ(stored("Etablis", "E1F").toInt(), 31);
}

class SecondarySchoolsTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // The list is emptied so that the numbers in use are those the test adds.
        school->database().execSql(u("delete from Lycees"));
    }
    // The bound is included: addSchools(2) makes the rows 0, 1 and 2, of which row 0 has no label.
    // With -1 no row is added, but the dataset is still refreshed.
    void addSchools(int last)
    {
        for (int num = 0; num <= last; ++num)
            school->insert(u("Lycees"), {{"Num", num}, {"Label", num ? u("ثانوية %1").arg(num) : QString()}});
        Data1->Lycees.refresh();
    }
};

TEST_F(SecondarySchoolsTest, NewSchoolTakesTheNextNumber)
{
    // An empty list gives number 1, not 0, which belongs to the row without a label. A list ending
    // at 12 gives 13; numbers compared as text would put 9 last and give 10.
    for (const int last : {-1, 12}) {
        SCOPED_TRACE(last);
        // Clears the school that the round before has stored.
        school->database().execSql(u("delete from Lycees"));
        addSchools(last);
        ui::ScriptedInteraction script;
        inWindow<TLycees1>(script, [](TLycees1 &w) {
            // From the menu: the close button only.
            EXPECT_FALSE(w.BtnConf->isVisible());
            EXPECT_FALSE(w.BtnAnnul->isVisible());
            EXPECT_TRUE(w.BtnClose->isVisible());
            EXPECT_FALSE(w.PanelEdit->isVisible());
            w.BtnNew->click();
            EXPECT_TRUE(w.PanelEdit->isVisible());
            // While the panel is open the grid and the close button are off, so the user can
            // neither leave the row being edited nor close by the button; OK turns the close
            // button on again.
            EXPECT_FALSE(w.DBGrid1->isEnabled());
            EXPECT_FALSE(w.BtnClose->isEnabled());
            retype(w, "Label", u("ثانوية الإخوة"));
            w.BtnOk->click();
            EXPECT_FALSE(w.PanelEdit->isVisible());
            EXPECT_TRUE(w.BtnClose->isEnabled());
            w.BtnClose->click();
        });
        run("Fichier1217Click");
        EXPECT_EQ(stored("Lycees", "Num", {{"Label", u("ثانوية الإخوة")}}).toInt(), last < 0 ? 1 : last + 1);
    }
}

TEST_F(SecondarySchoolsTest, PanelCancelDropsDeleteAsksWithTheName)
{
    addSchools(2);
    ui::ScriptedInteraction script;
    inWindow<TLycees1>(script, [](TLycees1 &w) {
        // The cursor stands on school 2, which is the row both the edit and the two deletions act
        // on.
        Data1->Lycees.last();
        w.BtnEdit->click();
        retype(w, "Label", u("اسم آخر"));
        // The new name is dropped here, which is why the question about deleting below still shows
        // the old one.
        w.BtnCancel->click();
        EXPECT_EQ(Data1->Lycees.state(), db::State::Browse);
        w.BtnDel->click();
        w.BtnDel->click();
    });
    // The answers are used in order: the first deletion is called off and the second agreed to.
    // The window is request 0, so the two questions are requests 1 and 2, three in all.
    script.answerMessage(ui::Button::Cancel).answerMessage(ui::Button::Ok);
    run("Fichier1217Click");
    ASSERT_EQ(script.requests().size(), 3);
    EXPECT_EQ(script.requests()[1].text, u("هل تريد فعلا حذفثانوية 2"));
    // Three rows less one: the deletion that was called off removed nothing.
    EXPECT_EQ(school->count(u("Lycees")), 2);
    EXPECT_EQ(school->count(u("Lycees"), {{"Label", u("اسم آخر")}}), 0);
    EXPECT_EQ(school->count(u("Lycees"), {{"Num", 2}}), 0);
}

// The new number comes from the stored list, not from moving the cursor: the school the user
// stood on is current again once the new one is dropped.
TEST_F(SecondarySchoolsTest, NewSchoolLeavesTheCurrentSchoolInPlace)
{
    addSchools(12);
    ui::ScriptedInteraction script;
    inWindow<TLycees1>(script, [](TLycees1 &w) {
        // The cursor is put in the middle of the list, away from both ends, so a search for the
        // highest number that moved it would show after the cancel.
        ASSERT_TRUE(Data1->Lycees.locate(u("Num"), 5));
        w.BtnNew->click();
        EXPECT_EQ(Data1->Lycees.field(u("Num")).asInteger(), 13);
        w.BtnCancel->click();
        EXPECT_EQ(Data1->Lycees.field(u("Num")).asInteger(), 5);
        w.BtnClose->click();
    });
    run("Fichier1217Click");
}

// A school the list refuses (a number already given) keeps the panel open on it, to be
// corrected or cancelled.
TEST_F(SecondarySchoolsTest, RefusedSchoolKeepsThePanelOpen)
{
    addSchools(2);
    ui::ScriptedInteraction script;
    inWindow<TLycees1>(script, [](TLycees1 &w) {
        w.BtnNew->click();
        // The window has proposed 3, the next free number; typing 2 over it makes the row clash
        // with a school already stored.
        retype(w, "Num", u("2"));
        retype(w, "Label", u("ثانوية مكررة"));
        w.BtnOk->click();
        EXPECT_TRUE(w.PanelEdit->isVisible());
        EXPECT_FALSE(w.DBGrid1->isEnabled());
        // The dataset is still inserting, so what the user typed is not lost and the row can be
        // posted again under another number.
        EXPECT_EQ(Data1->Lycees.state(), db::State::Insert);
        w.BtnCancel->click();
        EXPECT_FALSE(w.PanelEdit->isVisible());
        w.BtnClose->click();
    });
    // Queued here although the error comes up inside the window, because the window's action does
    // not run before the next line.
    script.answerError();
    run("Fichier1217Click");
    EXPECT_EQ(script.texts(ui::Request::Kind::Error).size(), 1);
    // The rows 0, 1 and 2 are left, so the cancel has dropped the refused school.
    EXPECT_EQ(school->count(u("Lycees")), 3);
    EXPECT_EQ(school->count(u("Lycees"), {{"Label", u("ثانوية مكررة")}}), 0);
}

} // namespace

// «جديد», then the window's frame closed (its own close button is off while the panel is
// open): a school typed in is stored under its number; one holding only its number is not,
// and nothing is said.
TEST_F(SecondarySchoolsTest, ClosingTheFrameStoresATypedSchoolAndDropsAnEmptyOne)
{
    addSchools(3);
    // The empty round comes first and stores nothing, so both rounds start from the same four rows
    // and propose number 4. The other way round, the second would start from five.
    for (const bool typing : {false, true}) {
        SCOPED_TRACE(typing ? "typed" : "empty");
        ui::ScriptedInteraction script;
        inWindow<TLycees1>(script, [&](TLycees1 &w) {
            testsupport::showActive(&w);
            testsupport::click(w.BtnNew);
            ASSERT_EQ(Data1->Lycees.state(), db::State::Insert);
            EXPECT_FALSE(w.BtnClose->isEnabled());
            if (typing) {
                auto *label = w.findChild<QLineEdit *>(u("Label"));
                ASSERT_NE(label, nullptr);
                testsupport::click(label);
                // The keys typed next go to whichever widget has the focus, so the test stops here
                // if the click did not reach the field.
                ASSERT_EQ(testsupport::focused(), label);
                testsupport::type(u("ثانوية الأمل"));
            }
            // The panel is still open with the row unposted, so it is the closing that must decide
            // between storing and dropping it.
            w.close();
            EXPECT_FALSE(w.isVisible());
        });
        run("Fichier1217Click");
        EXPECT_EQ(script.requests().size(), 1) << "something was said";
        // Rows 0 to 3 make four, and the typed school is the fifth. The number the window filled
        // in does not count as typing, or the empty round would give five too.
        EXPECT_EQ(school->count(u("Lycees")), typing ? 5 : 4);
        EXPECT_EQ(school->count(u("Lycees"), {{"Num", 4}}), typing ? 1 : 0);
        if (typing)
            EXPECT_EQ(stored("Lycees", "Label", {{"Num", 4}}).toString(), u("ثانوية الأمل"));
        EXPECT_EQ(Data1->Lycees.state(), db::State::Browse);
    }
}
