// The pupil print dialog: its controls, orders, searches and print date.
#include "pupils/SC_Diag301.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "pupils/ClassPupils.h"
#include "pupils/SearchBoxes.h"
#include "shell/PrintDate.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(s(caption), parent);
    r->setObjectName(s(name));
    return r;
}

// Builds a browsing grid: whole rows are selected and cells cannot be edited, so the user picks a
// record here without changing it. RowSelect is added to the options the grid already has.
ui::DbGrid *grid(db::DataSource *source, const char *name, QList<ui::GridColumn> columns,
                 QWidget *parent)
{
    auto *g = new ui::DbGrid(source, parent);
    g->setObjectName(s(name));
    g->setColumns(columns);
    g->setOptions(g->options() | ui::DbGrid::RowSelect);
    g->setReadOnly(true);
    return g;
}

} // namespace

// Builds three columns: level, class and sort order on the left, print settings in the middle,
// search and pupils on the right. The grids show Data1's own sources, so the tables browsed here
// are the same ones the print handlers later read and filter.
TSC_Diag301::TSC_Diag301(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("SC_Diag301"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    DBGrid1 = grid(&d.S_Divs, "DBGrid1", {{s("Label"), s("المستوى"), 110}}, this);
    DBGrid2 = grid(&d.S_classes, "DBGrid2", {{s("Class"), s("القسم"), 110}}, this);
    left->addWidget(DBGrid1, 1);
    left->addWidget(DBGrid2, 2);
    auto *sort = new QGroupBox(s(" ترتيب و بحث "), this);
    auto *sortLayout = new QVBoxLayout(sort);
    Index1 = radio("Index1", "رمز التلميذ", sort);
    Index2 = radio("Index2", "أبجدي", sort);
    Index3 = radio("Index3", "الجنس", sort);
    Index4 = radio("Index4", "رقم التسجيل", sort);
    // Name order is the starting choice; formActivate then applies it to the tables through
    // Index2Click.
    Index2->setChecked(true);
    for (QRadioButton *r : {Index1, Index2, Index3, Index4})
        sortLayout->addWidget(r);
    // Qt emits clicked for user clicks but not for setChecked, so code that checks one of these
    // buttons must set the table order itself, as Edit1Enter and Edit2Enter do.
    connect(Index1, &QRadioButton::clicked, this, ui::guard([this] { Index1Click(); }, this));
    connect(Index2, &QRadioButton::clicked, this, ui::guard([this] { Index2Click(); }, this));
    connect(Index3, &QRadioButton::clicked, this, ui::guard([this] { Index3Click(); }, this));
    connect(Index4, &QRadioButton::clicked, this, ui::guard([this] { Index4Click(); }, this));
    left->addWidget(sort);
    layout->addLayout(left);

    auto *middle = new QVBoxLayout;
    auto *print = new QGroupBox(this);
    auto *printLayout = new QGridLayout(print);
    DateTimePicker1 = new ui::DateEdit(print);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    printLayout->addWidget(new QLabel(s("تاريخ الطباعة"), print), 0, 0);
    printLayout->addWidget(DateTimePicker1, 0, 1);
    numberLabel = new QLabel(s("الرقم :"), print);
    DBEdit1 = new ui::DbEdit(&d.S_Societe, s("Num"), print);
    DBEdit1->setObjectName(s("DBEdit1"));
    printLayout->addWidget(numberLabel, 1, 0);
    printLayout->addWidget(DBEdit1, 1, 1);
    preparerLabel = new QLabel(s("أنجزت من طرف :"), print);
    DBLookupComboBox1 = new ui::DbLookupComboBox(print);
    DBLookupComboBox1->setObjectName(s("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(&d.S_Charges);
    DBLookupComboBox1->setKeyField(s("Num"));
    DBLookupComboBox1->setListField(s("Nom"));
    printLayout->addWidget(preparerLabel, 2, 0);
    printLayout->addWidget(DBLookupComboBox1, 2, 1);
    // The number and preparer fields start disabled. They are public members, so code that needs
    // them enabled has to do it after construction.
    for (QWidget *w : {static_cast<QWidget *>(numberLabel), static_cast<QWidget *>(DBEdit1),
                       static_cast<QWidget *>(preparerLabel),
                       static_cast<QWidget *>(DBLookupComboBox1)})
        w->setEnabled(false);
    // These two have the print box as parent and the sort buttons have the sort box, so Qt treats
    // them as separate exclusive groups: choosing a scope leaves the sort order alone.
    Eleve = radio("Eleve", "التلميـــــذ", print);
    Classe = radio("Classe", "القســـــم", print);
    Eleve->setChecked(true);
    printLayout->addWidget(Eleve, 3, 0);
    printLayout->addWidget(Classe, 3, 1);
    BitBtn1 = new QPushButton(s("موافق (Entr)"), print);
    BitBtn1->setObjectName(s("BitBtn1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), print);
    SCButton2->setObjectName(s("SCButton2"));
    printLayout->addWidget(BitBtn1, 4, 0);
    printLayout->addWidget(SCButton2, 4, 1);
    middle->addWidget(print);
    middle->addStretch(1);
    layout->addLayout(middle);

    auto *right = new QVBoxLayout;
    const pupils::SearchGroup search = pupils::makeSearchGroup(
        this, [this] { Edit1Change(); }, [this] { Edit2Change(); }, [this] { Index6Click(); });
    // The boxes come from the shared search group; keeping their pointers lets nearest read them
    // and eventFilter recognise them.
    Edit1 = search.Edit1;
    Edit2 = search.Edit2;
    Index6 = search.Index6;
    right->addWidget(search.box);
    DB3 = grid(&d.S_Eleves, "DB3",
               {{s("Mat"), s("رقم التلميذ"), 70},
                {s("Ordre"), s("رقم التسجيل"), 70},
                {s("Nom"), s("اللقب"), 110},
                {s("Prenom"), s("الإسم"), 110}},
               this);
    right->addWidget(DB3, 1);
    layout->addLayout(right, 1);

    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
    bindOk([this] { BitBtn1Click(); });
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(DBGrid2),
                       static_cast<QWidget *>(DB3), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(SCButton2)})
        addColorTarget(w);
    resize(900, 480);
}

// Replaces what OK does. The former connection is dropped first, otherwise one click would run
// both the old and the new print.
void TSC_Diag301::bindOk(std::function<void()> handler)
{
    if (m_ok)
        disconnect(m_ok);
    // The dialog stays open after a print.
    m_ok = connectButton(BitBtn1, std::move(handler), ui::ModalResult::None);
}

// The print date is shared through the shell rather than passed to the reports, so it is stored on
// activation, at the start of the print handlers and again on closing.
void TSC_Diag301::storePrintDate()
{
    shell::storePrintDate(DateTimePicker1->date());
}

void TSC_Diag301::formActivate()
{
    TData1 &d = *Data1;
    DateTimePicker1->setDate(QDate::currentDate());
    storePrintDate();
    // Does nothing if another sort button is checked, so a later activation does not override an
    // order the user chose.
    Index2Click();
    // While the dialog is in use Table1 follows the class selected in DBGrid2, matched on level
    // and class number; formClose links it back to S_Classes2.
    d.Table1.setMasterSource(&d.S_classes, s("Niv;NumClass"));
}

// The tables belong to Data1 and outlive the dialog, so the filters and the master link set for
// printing are undone here for the other users of those tables.
void TSC_Diag301::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    storePrintDate();
    for (db::Table *t : {&d.Divs, &d.classes, &d.Table1, &d.eleves})
        t->setFilter(QString());
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
}

// The orders set by the sort handlers all begin with level and class number, which keeps the
// pupils of a class together; the rest of the list sorts within the class.
void TSC_Diag301::Index1Click()
{
    if (!Index1->isChecked())
        return;
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
    Data1->Table1.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

void TSC_Diag301::Index2Click()
{
    if (!Index2->isChecked())
        return;
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Nom;PreNom"));
    Data1->Table1.setIndexFieldNames(s("Niv;NumClass;Nom"));
}

// Reorders eleves but not Table1. BitBtn1Click compares the order with this exact field list to
// decide whether to look for the last girl, so both must change together.
void TSC_Diag301::Index3Click()
{
    if (Index3->isChecked())
        Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Sex;Nom"));
}

void TSC_Diag301::Index4Click()
{
    if (Index4->isChecked())
        Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Ordre"));
}

// Typing in this box searches by Mat, so the table must be ordered by Mat before the first key is
// handled. The button is checked to keep the display in step with the order.
void TSC_Diag301::Edit1Enter()
{
    Index1->setChecked(true);
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Mat"));
}

// Same preparation for a search by name: Nom becomes the third key field, the one nearest compares
// with the typed text.
void TSC_Diag301::Edit2Enter()
{
    Index2->setChecked(true);
    Data1->eleves.setIndexFieldNames(s("Niv;NumClass;Nom"));
}

// The first pupil of the current class whose key is not less than the text typed.
void TSC_Diag301::nearest(QLineEdit *box)
{
    TData1 &d = *Data1;
    // Without open tables and a current class there is no level and class number to search with,
    // so the typed text is ignored.
    if (!d.eleves.isActive() || !d.classes.isActive() || d.classes.isEmpty())
        return;
    // The values must match the leading fields of the current order. With class 3 of level 2 and
    // "Be" typed, the key is 2, 3, "Be", compared with Niv, NumClass and then Mat or Nom.
    d.eleves.findNearest({d.classes.field(s("Niv")).value(),
                          d.classes.field(s("Numclass")).value(), box->text()});
}

void TSC_Diag301::Edit1Change()
{
    nearest(Edit1);
}

void TSC_Diag301::Edit2Change()
{
    nearest(Edit2);
}

void TSC_Diag301::Edit1Exit()
{
    Edit1->clear();
}

void TSC_Diag301::Edit2Exit()
{
    Edit2->clear();
}

void TSC_Diag301::Index6Click()
{
    pupils::ClassPupils::searchAndGoTo(this);
}

// Turns focus changes of the two search boxes into their enter and exit handlers: entering sets
// the order, leaving clears the text. The handlers run guarded because an exception must not
// escape into Qt's event loop.
bool TSC_Diag301::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 || watched == Edit2) {
        if (event->type() == QEvent::FocusIn)
            ui::runGuarded([&] { watched == Edit1 ? Edit1Enter() : Edit2Enter(); }, this);
        else if (event->type() == QEvent::FocusOut)
            ui::runGuarded([&] { watched == Edit1 ? Edit1Exit() : Edit2Exit(); }, this);
    }
    // The event goes on to the base filter in each case, so the handlers above observe focus
    // changes without consuming them.
    return ui::Form::eventFilter(watched, event);
}
