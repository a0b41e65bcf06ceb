/*
 * Checks the text boxes bound to a field: the one-line edit, the label and the memo. The first key
 * typed puts the current row in edit state, but the text waits in the box until commit or a post
 * writes it to the field, where conversion, validation and change events run. In the other
 * direction, a box follows its field when the dataset moves, is cancelled or is assigned by code.
 * Refusals come out as messages through a scripted interaction, which must have its answers queued
 * before the action that raises them.
 */
#include "DataFixture.h"

#include "platform/ui/DbEdit.h"
#include "platform/ui/Guard.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

#include <sqlite3.h>

using DbEditTest = DataTest;

TEST_F(DbEditTest, TypingEditsTheRowAndWritesThroughTheFieldEvents)
{
    QStringList changes;
    eleves->field("Nom").onChange = [&](db::Field &f) { changes << f.asString(); };
    ui::DbEdit edit(source.get(), "Nom");
    EXPECT_EQ(edit.text(), "أحمد");
    // The limit comes from the size of the Nom field, not from the test.
    EXPECT_EQ(edit.maxLength(), 10);

    press(&edit, Qt::Key_End);
    type(&edit, "ي");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    EXPECT_EQ(edit.text(), "أحمدي");
    EXPECT_TRUE(changes.isEmpty()); // written when the edit is left, as typed text
    ASSERT_TRUE(edit.commit());
    EXPECT_EQ(changes, QStringList{"أحمدي"});
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "أحمدي");
}

TEST_F(DbEditTest, PostWritesPendingTextFirst)
{
    ui::DbEdit edit(source.get(), "Nom");
    edit.selectAll();
    type(&edit, "سارة");
    // There is no commit before this: the post itself must collect the text still waiting in the
    // box, or the last thing typed would be lost.
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "سارة");
    EXPECT_FALSE(edit.isModified());
}

TEST_F(DbEditTest, EmptyEditMakesTheFieldEmptyNotZero)
{
    ui::DbEdit edit(source.get(), "Moy");
    EXPECT_EQ(edit.text(), "12.5");
    edit.selectAll();
    press(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "");
    eleves->post();
    // An emptied number is stored as null, so a pupil without an average is not taken for one who
    // has 0.
    EXPECT_TRUE(stored("24/0001", "Moy").isNull());
}

TEST_F(DbEditTest, RefusedKeysWhenTheSourceDoesNotAutoEditOrFieldIsReadOnly)
{
    // Without automatic editing a key may not start an edit, so it is dropped: the text stays the
    // same and the row stays in browse state.
    source->setAutoEdit(false);
    ui::DbEdit edit(source.get(), "Nom");
    type(&edit, "x");
    EXPECT_EQ(edit.text(), "أحمد");
    EXPECT_EQ(eleves->state(), db::State::Browse);

    source->setAutoEdit(true);
    eleves->field("Nom").readOnly = true;
    ui::DbEdit readOnly(source.get(), "Nom");
    EXPECT_TRUE(readOnly.isReadOnly());
    type(&readOnly, "x");
    EXPECT_EQ(eleves->state(), db::State::Browse);
}

TEST_F(DbEditTest, RefusedValueShowsTheErrorAndKeepsTheText)
{
    ui::ScriptedInteraction script;
    script.answerError();
    // The check runs on the value already converted, as the text is written to the field. Throwing
    // here makes commit return false: the field goes back to 12.5 while the box keeps "25" to be
    // corrected.
    eleves->field("Moy").onValidate = [](db::Field &f) {
        if (f.asFloat() > 20)
            throw db::Error("la note doit être entre 0 et 20");
    };
    ui::DbEdit edit(source.get(), "Moy");
    edit.selectAll();
    type(&edit, "25");
    EXPECT_FALSE(edit.commit());
    EXPECT_EQ(script.texts(ui::Request::Kind::Error),
              QStringList{"la note doit être entre 0 et 20"});
    EXPECT_EQ(edit.text(), "25");
    EXPECT_TRUE(edit.isModified());
    EXPECT_DOUBLE_EQ(eleves->field("Moy").asFloat(), 12.5);
}

TEST_F(DbEditTest, FollowsTheCursorAndShowsDisplayFormat)
{
    eleves->field("Moy").displayFormat = "0.00";
    ui::DbEdit edit(source.get(), "Moy");
    EXPECT_EQ(edit.text(), "12.50");
    // The second pupil has no average: the box shows nothing rather than "0.00", so the display
    // format is not applied to an empty field.
    eleves->next();
    EXPECT_EQ(edit.text(), "");
    eleves->next();
    EXPECT_EQ(edit.text(), "9.75");
    // Code assigning the field shows at once.
    eleves->field("Moy").setAsFloat(11);
    EXPECT_EQ(edit.text(), "11.00");
}

TEST_F(DbEditTest, EditMaskOfTheForms)
{
    struct Case
    {
        const char *mask;
        const char *qtMask;
        const char *shown;
        const char *stored;
    };
    // A mask has three parts: the pattern, whether the literal characters are stored, and the
    // blank character. With 1, "24/0009" is stored whole; with 0 it loses its slash and becomes
    // "240009". A text with nothing but the slash counts as empty. In the pattern a required
    // digit, 0, becomes Qt's 9, and an optional one, 9, becomes Qt's 0.
    const Case cases[] = {
        {"00/0000;1;_", "99/9999;_", "24/0009", "24/0009"},
        {"00/0000;0;_", "99/9999;_", "24/0009", "240009"},
        {"00/0000;1;_", "99/9999;_", "/", ""},
        {"!99:99;1; ", "00:00; ", "08:30", "08:30"},
    };
    for (const Case &c : cases) {
        const ui::EditMask m = ui::EditMask::fromText(c.mask);
        EXPECT_EQ(m.inputMask, c.qtMask) << c.mask;
        EXPECT_EQ(m.fieldText(c.shown), c.stored) << c.mask;
    }
    ui::DbEdit edit(source.get(), "Mat");
    edit.setEditMask("00/0000;1;_");
    EXPECT_EQ(edit.text(), "24/0001");
}

TEST_F(DbEditTest, LabelAndMemoFollowTheRow)
{
    ui::DbLabel label(source.get(), "MatNom");
    // MatNom is a lookup field, so the label shows the name of the subject that the row refers to
    // by its code.
    EXPECT_EQ(label.text(), "الرياضيات");
    eleves->next();
    EXPECT_EQ(label.text(), "اللغة العربية");

    ui::DbMemo memo(source.get(), "Obs");
    ASSERT_EQ(eleves->field("Mat").asString(), "24/0002");
    EXPECT_EQ(memo.toPlainText(), "");
    type(&memo, "ممتاز");
    EXPECT_EQ(eleves->state(), db::State::Edit);
    eleves->post();
    EXPECT_EQ(stored("24/0002", "Obs").toString(), "ممتاز");
}

TEST_F(DbEditTest, MemoTypingAfterItsTextGoesOnAfterIt)
{
    // The first key puts the row in edit state, which reloads the box: the text typed must
    // still land where the cursor was.
    ASSERT_EQ(eleves->field("Mat").asString(), "24/0001");
    // Gives the memo some text to start from. With an empty field the cursor would be at the start
    // anyway, and the test would prove nothing.
    eleves->edit();
    eleves->field("Obs").setAsString("جيد");
    eleves->post();
    ui::DbMemo memo(source.get(), "Obs");
    memo.moveCursor(QTextCursor::End);
    type(&memo, " جدا");
    EXPECT_EQ(memo.toPlainText(), "جيد جدا");
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Obs").toString(), "جيد جدا");
}

// A memo over a sized text field holds no more than the field: nothing is cut when stored.
TEST_F(DbEditTest, MemoOverASizedFieldTakesNoMoreThanItHolds)
{
    EXPECT_EQ(ui::DbMemo(source.get(), "Obs").maxLength(), 0); // a memo field: no limit
    ui::DbMemo memo(source.get(), "Nom");
    ASSERT_EQ(memo.maxLength(), 10);
    memo.moveCursor(QTextCursor::End);
    // Four letters and these seven characters make 11, one more than the field holds, so the last
    // letter is dropped while it is typed.
    type(&memo, " بن علي");
    EXPECT_EQ(memo.toPlainText(), "أحمد بن عل");
    // Full: a key, a line break, do nothing; over a selection the key replaces it.
    type(&memo, "ز");
    press(&memo, Qt::Key_Return);
    EXPECT_EQ(memo.toPlainText(), "أحمد بن عل");
    memo.moveCursor(QTextCursor::Start);
    // One letter is selected, so the key that replaces it keeps the length at 10 and is accepted
    // although the memo is full.
    memo.moveCursor(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    type(&memo, "إ");
    EXPECT_EQ(memo.toPlainText(), "إحمد بن عل");

    // A paste too long keeps what fits, where it was pasted, and says so.
    ui::ScriptedInteraction script;
    script.answerMessage(ui::Button::Ok);
    memo.selectAll();
    press(&memo, Qt::Key_Delete);
    type(&memo, "سعيد");
    memo.moveCursor(QTextCursor::Start);
    QApplication::clipboard()->setText("محمد الأمين ");
    // The memo holds 4 letters, which leaves room for 6 of the 12 characters pasted. The first 6,
    // "محمد ا", go in at the cursor, before the existing text, and the message counts the 6 left
    // out.
    press(&memo, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo.toPlainText(), "محمد اسعيد");
    ASSERT_EQ(script.requests().size(), 1);
    EXPECT_EQ(script.requests()[0].text, "لا يتسع هذا الحقل لأكثر من 10 حرفا: لم يلصق من النص "
                                         "إلا ما يتسع له، وترك منه 6 حرفا.");
    eleves->post();
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "محمد اسعيد");
}

TEST_F(DbEditTest, AnotherWorkstationsWriteIsExplainedInArabicWithoutSqliteText)
{
    ui::ScriptedInteraction script;
    // Two errors are expected, one for each post: first the lock, then the row changed by the
    // other workstation.
    script.answerError().answerError();
    QWidget window;
    // A request carries the object name of the window it was raised for, which is checked at the
    // end.
    window.setObjectName("TEleves");
    ui::DbEdit edit(source.get(), "Nom");
    edit.selectAll();
    type(&edit, "سارة");

    // the other workstation holds the write lock past the wait
    db::Database other("Other", work->filePath("DATA"));
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and it is held until the COMMIT, so the
    // first post cannot write.
    other.execSql("BEGIN IMMEDIATE");
    other.execSql("UPDATE Eleves SET Nom = 'مراد' WHERE Mat = '24/0001'");
    // Shortens this connection's wait for the lock to 50 milliseconds, so that the post gives up
    // quickly.
    sqlite3_busy_timeout(school->handle(), 50);
    EXPECT_FALSE(ui::runGuarded([&] { eleves->post(); }, &window));
    other.execSql("COMMIT");
    // its change is there now: the post is refused, the row shows the other's name
    EXPECT_FALSE(ui::runGuarded([&] { eleves->post(); }, &window));
    // The second post finds the lock free but the row no longer as it was read. The typed name
    // gives way to the other workstation's, so nobody's change is overwritten unseen.
    EXPECT_EQ(edit.text(), "مراد");
    EXPECT_EQ(stored("24/0001", "Nom").toString(), "مراد");

    ASSERT_EQ(script.requests().size(), 2);
    EXPECT_EQ(script.requests()[0].text,
              "تعذر حفظ السجل (eleves): جهاز آخر يكتب في قاعدة البيانات الآن. أعد المحاولة "
              "بعد قليل.");
    EXPECT_TRUE(script.requests()[1].text.startsWith("لم يحفظ التعديل: قام جهاز آخر بتعديل"))
        << qPrintable(script.requests()[1].text);
    for (const auto &request : script.requests()) {
        EXPECT_EQ(request.window, "TEleves");
        // "locked" is SQLite's own wording for this failure and must not reach the user.
        EXPECT_FALSE(request.text.contains("locked")) << qPrintable(request.text);
    }
}

TEST_F(DbEditTest, ARefusedValueNamesTheFieldByTheLabelBesideTheBox)
{
    const QString shown = QString::fromUtf8("«المعدل»");
    // Each case builds a window in its own way, returns the box inside it, and gives the name by
    // which the error message must call the field.
    struct Case
    {
        const char *name;
        std::function<ui::DbEdit *(QWidget &)> build;
        QString named;
    };
    const auto edit = [this](QWidget &window) { return new ui::DbEdit(source.get(), "Moy", &window); };
    // The caption ends with a space and a colon, which the message must leave out when it puts the
    // name between its quotes.
    const QString caption = QString::fromUtf8("المعدل :");
    const Case cases[] = {
        {"a form row",
         [&](QWidget &w) {
             auto *form = new QFormLayout(&w);
             ui::DbEdit *box = edit(w);
             form->addRow(caption, box);
             return box;
         },
         shown},
        {"a grid row, the label before",
         [&](QWidget &w) {
             auto *grid = new QGridLayout(&w);
             // A label and box in the row above, to show that the name is taken from the box's own
             // row and not from the first label in the window.
             grid->addWidget(new QLabel(QString::fromUtf8("الإسم :"), &w), 0, 0);
             grid->addWidget(new QLineEdit(&w), 0, 1);
             grid->addWidget(new QLabel(caption, &w), 1, 0);
             ui::DbEdit *box = edit(w);
             grid->addWidget(box, 1, 1);
             return box;
         },
         shown},
        {"a box inside another",
         [&](QWidget &w) {
             auto *outer = new QVBoxLayout(&w);
             auto *row = new QHBoxLayout;
             outer->addLayout(row);
             // The ampersand marks a keyboard shortcut, and it has to be removed from the name
             // like the colon.
             row->addWidget(new QLabel(QString::fromUtf8("&المعدل:"), &w));
             ui::DbEdit *box = edit(w);
             row->addWidget(box);
             return box;
         },
         shown},
        {"a label whose buddy it is",
         [&](QWidget &w) {
             auto *column = new QVBoxLayout(&w);
             ui::DbEdit *box = edit(w);
             auto *label = new QLabel(caption, &w);
             // The label comes last in the column, with another box in between, so its position
             // does not link it to this box; the buddy does.
             label->setBuddy(box);
             column->addWidget(box);
             column->addWidget(new QLineEdit(&w));
             column->addWidget(label);
             return box;
         },
         shown},
        {"no label at all", [&](QWidget &w) { return edit(w); }, QString::fromUtf8("«Moy»")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        ui::DbEdit *box = c.build(window);
        ui::ScriptedInteraction script;
        script.answerError();
        box->selectAll();
        // Letters cannot become a number, so committing them to Moy fails during conversion, with
        // no validation handler needed.
        type(box, "abc");
        EXPECT_FALSE(box->commit());
        const QString said = script.texts(ui::Request::Kind::Error).value(0);
        EXPECT_TRUE(said.contains(c.named)) << said.toStdString();
        // The field keeps no caption of its own afterwards: another window names it its way.
        EXPECT_TRUE(eleves->field("Moy").displayLabel.isEmpty());
        // Drops the edit that typing started before the window and its box are destroyed at the
        // end of the pass, so the next case begins with the row unedited.
        eleves->cancel();
    }
}
