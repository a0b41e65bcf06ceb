/*
 * Edits the registrations held in Eleves7, one row at a time, beside a searchable list, and fills
 * the table from a spreadsheet on request. The boxes are bound to the data module's cursor, and
 * two handlers hooked on it by attachHandlers keep the controls in step: one follows the row and
 * its kind of birth date, the other the change between browsing and editing. Buttons and shortcut
 * keys lead to the same methods. A new row gets its code before typing starts, and storing it
 * moves the level, class and registration cursors to it.
 */
#include "pupils/Eleve71.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Quiet.h"
#include "platform/office/Error.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/RowCancel.h"
#include "pupils/Etablis1.h"
#include "pupils/Registration7.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Fetched from the data module at each call, so that no method holds on to a table of its own.
db::Table &registrations()
{
    return Data1->Eleves7;
}

// The closing year of the school year. It goes into the codes of new registrations and is handed
// to the import, so both number by the same year.
int ann2()
{
    return int(Data1->Societe.field(s("Ann2")).asInteger());
}

} // namespace

TEleve71::TEleve71(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Eleves7;
    setObjectName(s("Eleve71"));
    setWindowTitle(s("التسجيلات الأولية ( السنة الأولى متوسط"));
    setPosition(Position::MainFormCenter);
    setKeyPreview(true);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *order = new QHBoxLayout;
    RadioButton1 = new QRadioButton(s("رمز التلميذ"), this);
    RadioButton1->setObjectName(s("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(s("أبجدي"), this);
    RadioButton2->setObjectName(s("RadioButton2"));
    order->addWidget(RadioButton1);
    order->addWidget(RadioButton2);
    left->addLayout(order);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(s("Edit1"));
    left->addWidget(Edit1);
    DB3 = new ui::DbGrid(src, this);
    DB3->setObjectName(s("DB3"));
    DB3->setColumns({{s("Mat"), s("رقم التلميذ"), 70}, {s("Nom"), s("اللقب"), 110},
                     {s("Prenom"), s("الإسم"), 110}});
    DB3->setReadOnly(true);
    DB3->setOptions(DB3->options() | ui::DbGrid::RowSelect);
    addColorTarget(DB3);
    left->addWidget(DB3, 1);
    layout->addLayout(left, 2);

    auto *panel = new QVBoxLayout;
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    // Two columns of boxes: one would run past a 768-high screen.
    int row = 0;
    int col = 0;
    // Takes row and col by reference and moves row on after each box, so the order of the calls is
    // the order on screen. The caption goes in col and the box in col + 1.
    const auto put = [&](const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(s(caption), this), row, col);
        grid->addWidget(w, row, col + 1);
        ++row;
    };
    const auto edit = [&](const char *field) {
        auto *e = new ui::DbEdit(src, s(field), this);
        e->setObjectName(s(field));
        return e;
    };
    // An empty values list leaves the group with its captions alone. For Ness the captions stand
    // for the stored letters D and G, which Eleves7AfterScroll tests.
    const auto choice = [&](const char *field, const char *title, const QStringList &items,
                            const QStringList &values) {
        auto *g = new ui::DbRadioGroup(s(title), items, src, s(field), this);
        g->setObjectName(s(field));
        if (!values.isEmpty())
            g->setValues(values);
        grid->addWidget(g, row++, col, 1, 2);
    };
    auto *mat = edit("Mat");
    mat->setEditMask(s("00/0000;1;_"));
    put("رمز التلميذ", mat);
    Nom = edit("Nom");
    put("اللقب", Nom);
    put("الإسم", edit("Prenom"));
    choice("Sex", "  الجنس  ", {s("ذكر"), s("أنثى")}, {});
    choice("Natio", "  الجنسية  ", {s("جزائرية"), s("أجنبية")}, {});
    choice("Ness", "الإزدياد", {s("تاريخ"), s("حكم")}, {s("D"), s("G")});
    Dtness = new ui::DbDateEdit(src, s("Dtness"), this);
    Dtness->setObjectName(s("Dtness"));
    put("تاريخ الإزدياد :", Dtness);
    AnnNess = edit("AnnNess");
    put("السنة :", AnnNess);
    put("مكان الإزدياد :", edit("Lieuness"));
    auto *sys = new ui::DbLookupComboBox(this);
    sys->setObjectName(s("Sys"));
    sys->setDataSource(src);
    sys->setFieldName(s("Sys"));
    sys->setListSource(&d.S_Status);
    sys->setKeyField(s("Num"));
    sys->setListField(s("Label"));
    put("النظام", sys);
    {
        auto *previous = new QWidget(this);
        auto *line = new QHBoxLayout(previous);
        line->setContentsMargins(0, 0, 0, 0);
        auto *name = new ui::DbEdit(src, s("NomDernierEts"), previous);
        name->setObjectName(s("NomDernierEts"));
        // The school is not typed: it is chosen through the F4 button beside the box.
        name->setReadOnly(true);
        SpeedButton1 = new QPushButton(s("F4"), previous);
        SpeedButton1->setObjectName(s("SpeedButton1"));
        line->addWidget(name, 1);
        line->addWidget(SpeedButton1);
        put("المؤسسة السابقة", previous);
    }
    // Starts the second half at the top again; columns 0 and 1 hold the first half's captions and
    // boxes, 2 and 3 the second's.
    row = 0;
    col = 2;
    auto *entry = new ui::DbDateEdit(src, s("DateEntree"), this);
    entry->setObjectName(s("DateEntree"));
    put("تاريخ الدخول", entry);
    put("ملاحظة الدخول", edit("ObsEntree"));
    put("إسم الأب", edit("Pere"));
    put("لقب وإسم الأم", edit("Mere"));
    put("مهنة الأب", edit("FoncPere"));
    put("مهنة الأم", edit("FoncMere"));
    put("الولي", edit("Resp"));
    put("العنوان", edit("Adresse"));
    put("الهاتف", edit("Tel"));
    put("معدل القبول في السنة 1م :", edit("Madm7"));
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    panel->addLayout(grid);

    auto *buttons = new QGridLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption, int r,
                            int c) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b, r, c);
    };
    button(Btn6, "Btn6", "جديد  Ins", 0, 0);
    button(Btn3, "Btn3", "حذف Ctrl+Sup", 0, 1);
    button(Btn4, "Btn4", "تسجيل Entree", 1, 0);
    button(Btn5, "Btn5", "إلغاء F10", 1, 1);
    button(SCButton1, "SCButton1", "إستيراد من Excel", 2, 0);
    button(Fermmer, "Fermmer", "         إغــــــــــــــــــــلاق         (Esc)", 2, 1);
    panel->addLayout(buttons);
    panel->addStretch();
    layout->addLayout(panel, 3);

    connectButton(Btn6, [this] { btn6Click(); }, ui::ModalResult::None);
    connectButton(Btn3, [this] { Btn3Click(); }, ui::ModalResult::None);
    connectButton(Btn4, [this] { btn4Click(); }, ui::ModalResult::None);
    connectButton(Btn5, [this] { btn5Click(); }, ui::ModalResult::None);
    ui::setRowCancel(Btn5, registrations());
    connectButton(SCButton1, [this] { SCButton1Click(); }, ui::ModalResult::None);
    connectButton(SpeedButton1, [this] { SpeedButton1Click(); }, ui::ModalResult::None);
    // Closing needs no work of its own here: the Cancel result ends the window, and formCloseQuery
    // stores whatever is still being edited.
    connectButton(Fermmer, [] {}, ui::ModalResult::Cancel);
    // Both orders begin with level and class, because Edit1Change searches with those two values
    // ahead of the typed text.
    connect(RadioButton1, &QRadioButton::clicked, this, ui::guard([] {
                registrations().setIndexFieldNames(s("Niv;NumClass;Mat"));
            }, this));
    connect(RadioButton2, &QRadioButton::clicked, this, ui::guard([] {
                registrations().setIndexFieldNames(s("Niv;NumClass;Nom"));
            }, this));
    connect(Edit1, &QLineEdit::textEdited, this,
            ui::guard([this](const QString &text) { Edit1Change(text); }, this));
    resize(1180, 560);
}

// The hooks keep a bare pointer to the window, so they must be taken off the data module before
// the window is destroyed. The table must already have its Ness field when this is called.
void TEleve71::attachHandlers()
{
    TData1 &d = *Data1;
    d.Eleves7.afterScroll = [this](db::Dataset &) { Eleves7AfterScroll(); };
    d.Eleves7.field(s("Ness")).onChange = [this](db::Field &) { Eleves7AfterScroll(); };
    d.S_Eleves7.onStateChange = [this](db::DataSource &) { S_Eleves7StateChange(); };
    // The hooks fire on later changes only, so both are run once by hand to bring the controls in
    // line with the present row and state.
    Eleves7AfterScroll();
    S_Eleves7StateChange();
}

void TEleve71::formActivate()
{
    // The interface colour is taken by the form itself.
}

// A shortcut tied to a button works only while that button is enabled, so the keys obey the same
// editing state as the mouse: Insert does nothing during an edit and F10 nothing outside one.
// Delete needs Ctrl, which leaves the plain key to the text boxes. F3 and F4 both open the choice
// of school. Keys not acted on return false.
bool TEleve71::formKeyDown(QKeyEvent *event)
{
    const auto mods = event->modifiers();
    if (event->key() == Qt::Key_Insert && Btn6->isEnabled()) {
        btn6Click();
        return true;
    }
    if (event->key() == Qt::Key_Delete && (mods & Qt::ControlModifier) && Btn3->isEnabled()) {
        Btn3Click();
        return true;
    }
    if (event->key() == Qt::Key_F10 && Btn5->isEnabled()) {
        btn5Click();
        return true;
    }
    if (event->key() == Qt::Key_F4 || event->key() == Qt::Key_F3) {
        SpeedButton1Click();
        return true;
    }
    return false;
}

// With no edit under way btn4Click returns at once. If storing throws, the exception leaves before
// true is returned.
bool TEleve71::formCloseQuery()
{
    // The frame's close box gets past the close button, which is off while a registration is
    // being typed: the registration is stored as «تسجيل» stores it, not dropped with the table
    // the command closes after the window. A refusal keeps the window open.
    btn4Click();
    return true;
}

void TEleve71::SpeedButton1Click()
{
    pupils::choosePreviousSchool(registrations(), this);
}

// Enables either the full date or the year alone, never both. D gives the date box; G, an empty
// value or a closed table gives the year box. It runs after a scroll and also when Ness itself
// changes, so the boxes follow a choice made during editing.
void TEleve71::Eleves7AfterScroll()
{
    const bool byDate = registrations().isActive()
                        && registrations().field(s("Ness")).asString() == s("D");
    Dtness->setEnabled(byDate);
    AnnNess->setEnabled(!byDate);
}

// Store and cancel are enabled only during an edit or insert; new, delete, close and the list only
// outside one. With the list disabled, a click there cannot leave the row half typed. A closed
// table counts as browsing.
void TEleve71::S_Eleves7StateChange()
{
    const bool browsing = registrations().state() != db::State::Edit
                          && registrations().state() != db::State::Insert;
    Btn4->setEnabled(!browsing);
    Btn5->setEnabled(!browsing);
    for (QWidget *w : {static_cast<QWidget *>(Btn6), static_cast<QWidget *>(Btn3),
                       static_cast<QWidget *>(Fermmer), static_cast<QWidget *>(DB3)})
        w->setEnabled(browsing);
}

// Finds a free code first, then opens the table without its restrictions and starts a row in level
// 1, class 1. The row is not stored until btn4Click posts it.
void TEleve71::btn6Click()
{
    db::Table &t = registrations();
    // Detached from its master, the table no longer follows the level and class chosen elsewhere,
    // and it stays detached after this method.
    t.setMasterSource(nullptr);
    const int year = ann2();
    qint64 num = pupils::prelim::lastRunningNumber(Data1->Data, year) + 1;
    // A code already given to a registration is skipped.
    while (Data1->Data
               .scalar(s("select count(*) from Eleves7 where Mat = :mat"),
                       {{s("mat"), pupils::prelim::codeOf(year, num)}})
               .toInt()
           > 0)
        ++num;
    // Filter and order are reset before the table is opened again, so the new row starts in a
    // full, freshly read list.
    t.setFilter(QString());
    t.setIndexFieldNames(s("Niv;NumClass"));
    t.close();
    t.open();
    t.insert();
    t.field(s("Niv")).setValue(1);
    t.field(s("NumClass")).setValue(1);
    // Num and Mat must come from the same number, since the next search for a running number and
    // the check for a taken code depend on them agreeing.
    t.field(s("Num")).setValue(num);
    t.field(s("Mat")).setValue(pupils::prelim::codeOf(year, num));
    // The code is already filled in, so typing starts at the surname.
    Nom->setFocus();
}

// Does nothing outside an edit or insert, which lets formCloseQuery call it without a test. An
// exception from post leaves the cursors where they are.
void TEleve71::btn4Click()
{
    db::Table &t = registrations();
    if (t.state() != db::State::Edit && t.state() != db::State::Insert)
        return;
    // Has the bound boxes hand over their text first; otherwise the box still being typed in could
    // be missing from the stored row.
    Data1->S_Eleves7.notifyUpdateData();
    // Noted after the boxes have written and before the post, because the level and class moves
    // below can shift the current row. The code then finds the registration again, and it is
    // looked up last for that reason.
    const QVariant mat = t.field(s("Mat")).value();
    const QVariant niv = t.field(s("Niv")).value();
    const QVariant numClass = t.field(s("NumClass")).value();
    t.post();
    Data1->Divs.locate(s("Niv"), niv);
    Data1->classes.locate(s("Niv;NumClass"), {niv, numClass});
    t.locate(s("Mat"), mat);
}

void TEleve71::btn5Click()
{
    registrations().cancel();
}

// A closed or empty table has nothing to delete and raises no question. The row goes only on an
// explicit Yes; a different answer leaves it.
void TEleve71::Btn3Click()
{
    db::Table &t = registrations();
    if (!t.isActive() || t.isEmpty())
        return;
    const QString text = s("هل تريد فعللا حذف التلميذ رقم  ") + QLatin1Char('"')
                         + t.field(s("Mat")).asString() + QLatin1Char('"') + s("  ");
    if (ui::interaction().message(text, ui::Icon::Confirmation,
                                  {ui::Button::Yes, ui::Button::No}, this)
        == ui::Button::Yes)
        t.remove();
}

// Searches by level, class and text, in the order of the index fields; the text meets the code or
// the surname, depending on the radio button chosen. When no level or class is available, 1 stands
// in, so the search for "05" would then use 1, 1, "05". The nearest row is taken, so a partial
// text is enough.
void TEleve71::Edit1Change(const QString &text)
{
    TData1 &d = *Data1;
    const QVariant niv = d.Divs.isActive() && !d.Divs.isEmpty() ? d.Divs.field(s("Niv")).value()
                                                                : QVariant(1);
    const QVariant numClass = d.Classes2.isActive() && !d.Classes2.isEmpty()
                                  ? d.Classes2.field(s("NumClass")).value()
                                  : QVariant(1);
    registrations().findNearest({niv, numClass, text});
}

// Works in stages: the file is read, copied to the work table, checked for fifth-years and only
// then imported into the registrations. Each early return comes before the registrations table is
// closed.
void TEleve71::SCButton1Click()
{
    using namespace pupils::prelim;
    db::Database &install = db::Database::forFolder(s("D:\\VESKAN"), s("install.db"));
    // Written with no rows before the file is asked for, so this happens even when the user
    // cancels.
    writeWorkTable(install, {});
    const QString file = ui::interaction().openFileName(
        s("إستيراد من Excel"), QDir::currentPath(), s("*.xls"), s("ELEVE.XLS"), this);
    if (file.isEmpty())
        return;
    // Read whole before anything is replaced: an unreadable file changes nothing.
    QList<SheetRow> rows;
    try {
        rows = readSheet(file);
    } catch (const office::Error &error) {
        ui::interaction().error(s("تعذرت قراءة الملف، لم يتغير شيء:\n")
                                    + office::readFailure(file, error),
                                this);
        return;
    }
    // Comes before the fifth-year check, so the work table holds the sheet's rows even when the
    // import is then refused.
    writeWorkTable(install, rows);
    if (fifthYears(rows) == 0) {
        ui::interaction().warning(noFifthYearsMessage(), this);
        return;
    }
    db::Table &t = registrations();
    t.close();
    {
        // The table is closed during the import and opened again at the end of this block, also
        // when importRows throws. The success message stands outside the block: it appears only
        // after a complete import, with the list already open.
        auto reopen = db::quietGuard([&t] { t.open(); });
        importRows(Data1->Data, rows, ann2());
    }
    ui::interaction().information(s("العملية تمت بنجاح"), this);
}
