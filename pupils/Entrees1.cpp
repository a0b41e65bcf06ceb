// The admissions window: its controls, the register and its documents.
#include "pupils/Entrees1.h"

#include "data/Data1.h"
#include "data/PupilRules.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "pupils/FieldPage.h"
#include "pupils/Movements.h"
#include "shell/Main1_commands.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Null when no window is registered. The destructor resets it, and setPrint uses it to refresh a
// window that is already on screen.
TEntrees1 *Entrees1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Built on first use, so a document can be registered before any window exists and whatever the
// order of start-up. The map belongs to the program, not to a window, and outlives each of them.
QMap<TEntrees1::Print, std::function<void(TEntrees1 &)>> &prints()
{
    static QMap<TEntrees1::Print, std::function<void(TEntrees1 &)>> map;
    return map;
}

struct PrintButton
{
    TEntrees1::Print print;
    const char *name;
    const char *caption;
};

// The order is the order on screen and also the index shared with printButtons: enablePrints pairs
// button i with entry i. Btn6 is absent because buildPrints makes it separately, as the final
// registration button.
const PrintButton printButtonTable[] = {
    {TEntrees1::Print::TransferList, "Btn1", "قائمة التحويلات"},
    {TEntrees1::Print::RegistrationNotice, "Btn2", "إعلان عن تسجيل"},
    {TEntrees1::Print::Commitment, "Btn3", "تعهد بالتسجيل"},
    {TEntrees1::Print::TransferCard, "Btn4", "بطاقة التحويل"},
    {TEntrees1::Print::EntryDocument, "Btn5", "وثيقة الدخول"},
    {TEntrees1::Print::FileRequests, "Btn7", "طلب ملف"},
    {TEntrees1::Print::FileRequest, "Btn8", "طلب فردي"},
};

// A closed table counts as not being edited.
bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

} // namespace

// The window has its own Classes cursor for the class box, so filtering it by the admission's
// level leaves the data module's class cursors alone. The controls are built before the register
// is shown and the hooks are set, because the handlers reach straight into them.
TEntrees1::TEntrees1(QWidget *parent)
    : MoveWindow({Data1->Entrees, Data1->S_Entrees, "Entrees", "DateEntree", "NumEntree", "Nl",
                  "DernierEts", false},
                 parent)
    , m_classes(&Data1->Data, QStringLiteral("Classes"))
    , m_classesSource(&m_classes)
{
    m_classes.setIndexFieldNames(s("Niv;Numclass"));
    m_classes.addCalculatedField(s("Class"), db::FieldType::Alpha, 10);
    // Works out the class name from level and number for each row; the class box shows this field
    // while it stores the number.
    m_classes.onCalcFields = [](db::Dataset &c) {
        c.field(s("Class")).setAsString(data::classText(int(c.field(s("Niv")).asInteger()),
                                                        int(c.field(s("Numclass")).asInteger())));
    };
    // Level 0 is also what EntreesAfterScroll uses for an empty register; that method puts in the
    // real level once there is a row.
    m_classes.setFilter(s("Niv=0"));
    m_classes.setFiltered(true);
    setObjectName(s("Entrees1"));
    setWindowTitle(s("التسجيلات بعد 01 أكتوبر"));
    setMdiChild(true);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildPrints());
    layout->addWidget(buildPanel(), 3);
    layout->addWidget(buildList(), 2);
    showWholeRegister();
    showCount();
    hookDataModule();
    enablePrints(true);
    resize(1200, 640);
}

// Clears the global pointer only if it still names this window, so a newer window registered in
// the meantime keeps its place.
TEntrees1::~TEntrees1()
{
    if (Entrees1 == this)
        Entrees1 = nullptr;
}

void TEntrees1::showWholeRegister()
{
    showWhole(Data1->Entrees);
}

// A second call for the same document replaces the first, and an empty function takes the document
// away again. An open window updates its buttons at once, with the present editing state taken
// into account; without a data module it counts as browsing.
void TEntrees1::setPrint(Print print, std::function<void(TEntrees1 &)> run)
{
    prints()[print] = std::move(run);
    if (Entrees1)
        Entrees1->enablePrints(!Data1 || !editing(Data1->Entrees));
}

// value() gives an empty function for a document that was never registered, and does not add an
// entry to the map as operator[] would.
bool TEntrees1::hasPrint(Print print)
{
    return bool(prints().value(print));
}

QWidget *TEntrees1::buildPrints()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    for (const PrintButton &entry : printButtonTable) {
        auto *b = new QPushButton(s(entry.caption), column);
        b->setObjectName(s(entry.name));
        addColorTarget(b);
        printButtons << b;
        // Copied so that the click handler holds the value itself and not a reference to the
        // loop's entry.
        const Print print = entry.print;
        connect(b, &QPushButton::clicked, this, ui::guard([this, print] { runPrint(print); }, this));
        // The final registration button goes right below the entry document, set off by space. It
        // is kept out of printButtons, which would otherwise fall out of step with the table. The
        // continue is needed because b has already been placed in this branch.
        if (print == Print::EntryDocument) {
            layout->addWidget(b);
            FinalBtn = new QPushButton(s("التسجيل النهائي"), column);
            FinalBtn->setObjectName(s("Btn6"));
            addColorTarget(FinalBtn);
            connect(FinalBtn, &QPushButton::clicked, this,
                    ui::guard([this] { FinalClick(); }, this));
            layout->addSpacing(12);
            layout->addWidget(FinalBtn);
            layout->addSpacing(12);
            continue;
        }
        layout->addWidget(b);
    }
    layout->addStretch();
    return column;
}

QWidget *TEntrees1::buildPanel()
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Entrees;
    auto *panel = new QGroupBox(this);
    auto *grid = new QGridLayout(panel);
    // Two columns of boxes: one would run past a 768-high screen.
    int row = 0;
    int col = 0;
    // A row takes up to three cells: caption, box and an optional picker button. The label is
    // returned so that Sys0Change can grey it together with its box.
    const auto put = [&](const char *caption, QWidget *w, QWidget *extra = nullptr) {
        auto *label = new QLabel(s(caption), panel);
        grid->addWidget(label, row, col);
        grid->addWidget(w, row, col + 1);
        if (extra)
            grid->addWidget(extra, row, col + 2);
        ++row;
        return label;
    };
    const auto edit = [&](const char *field) {
        auto *e = new ui::DbEdit(src, s(field), panel);
        e->setObjectName(s(field));
        return e;
    };
    const auto lookup = [&](const char *field, db::DataSource *list, const char *key,
                            const char *shown) {
        auto *c = new ui::DbLookupComboBox(panel);
        c->setObjectName(s(field));
        c->setDataSource(src);
        c->setFieldName(s(field));
        c->setListSource(list);
        c->setKeyField(s(key));
        c->setListField(s(shown));
        return c;
    };
    // The group spans two cells, so it also covers the place where other rows have their picker
    // button. The values list is needed only where the stored value differs from the caption.
    const auto radios = [&](const char *field, const char *title, const QStringList &items,
                            const QStringList &values) {
        auto *g = new ui::DbRadioGroup(s(title), items, src, s(field), panel);
        g->setObjectName(s(field));
        if (!values.isEmpty())
            g->setValues(values);
        g->setColumns(items.size());
        // One flat row, captioned as a box is: titled boxes would run past a laptop's room.
        pupils::flatten(*g);
        grid->addWidget(new QLabel(s(title), panel), row, col);
        grid->addWidget(g, row++, col + 1, 1, 2);
        return g;
    };

    Niv = lookup("Niv", &d.S_Divs2, "Niv", "Label");
    put("المستوى", Niv);
    NumClass = lookup("NumClass", &m_classesSource, "Numclass", "Class");
    PupilPicker = new QPushButton(s("..."), panel);
    PupilPicker->setObjectName(s("PupilPicker"));
    put("القسم", NumClass, PupilPicker);
    NumEntree = edit("NumEntree");
    put("رقم الدخول", NumEntree);
    // Stores 0 for a transfer from another school and 1 for a change of regime. Sys0Change and
    // NewClick depend on these two values.
    Sys0 = radios("Sys0", "  نوع التحويل  ", {s("تحويل خارجي"), s("تغيير النظام")},
                  {s("0"), s("1")});
    auto *nom = edit("Nom");
    put("اللقب", nom);
    auto *prenom = edit("Prenom");
    put("الإسم", prenom);
    auto *sex = radios("Sex", "  الجنس  ", {s("ذكر"), s("أنثى")}, {});
    auto *ness = radios("Ness", "الإزدياد", {s("تاريخ"), s("حكم")}, {s("D"), s("G")});
    auto *dtness = new ui::DbDateEdit(src, s("Dtness"), panel);
    dtness->setObjectName(s("Dtness"));
    put("تاريخ الإزدياد", dtness);
    auto *annNess = edit("AnnNess");
    // Not part of m_identity, so Sys0Change never enables it; it gets its value when
    // PupilPickerClick copies a pupil.
    annNess->setEnabled(false);
    put("السنة", annNess);
    auto *lieu = edit("Lieuness");
    put("مكان الإزدياد", lieu);
    // Kept because row starts again at 0 for the second half, which begins in column 3, after the
    // three cells of the first.
    const int firstColumnRows = row;
    row = 0;
    col = 3;
    Sys2 = lookup("Sys2", &d.S_Status, "Num", "Label");
    Sys2Label = put("النظام السابق :", Sys2);
    Sys = lookup("Sys", &d.S_Status, "Num", "Label");
    SysLabel = put("النظام الجديد :", Sys);
    School = edit("NomDernierEts");
    // Filled through the picker button only; Sys0Change switches the box on and off but leaves it
    // read-only.
    School->setFieldReadOnly(true);
    SchoolPicker = new QPushButton(s("..."), panel);
    SchoolPicker->setObjectName(s("SchoolPicker"));
    SchoolLabel = put("المؤسسة السابقة :", School, SchoolPicker);
    put("ملاحظة م. الإقتصادية", edit("ObsEco"));
    put("سبب التحويل", edit("ObsEntree"));
    put("رأي المدير", edit("AvisEntree"));
    auto *dateEntree = new ui::DbDateEdit(src, s("DateEntree"), panel);
    dateEntree->setObjectName(s("DateEntree"));
    put("تاريخ الدخول", dateEntree);
    put("رقم التسجيل", edit("Ordre"));
    auto *mat = edit("Mat");
    mat->setEditMask(s("00/0000;1;_"));
    put("رمز التلميذ", mat);

    auto *buttons = new QHBoxLayout;
    addEditButtons(panel, buttons, "تسجيل", "إلغاء");
    // Goes below the longer half: the first has 11 rows and the second 9, so the buttons land on
    // row 11 and span all six columns.
    grid->addLayout(buttons, std::max(row, firstColumnRows), 0, 1, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    connect(PupilPicker, &QPushButton::clicked, this,
            ui::guard([this] { PupilPickerClick(); }, this));
    connect(SchoolPicker, &QPushButton::clicked, this,
            ui::guard([this] { SchoolPickerClick(); }, this));
    connect(Sys0, &ui::DbRadioGroup::itemClicked, this, ui::guard([this] { Sys0Change(); }, this));
    // Choosing a level does not scroll the register, so the handler is called directly to list the
    // classes of the new level.
    connect(Niv, &ui::DbLookupComboBox::keyChosen, this,
            ui::guard([this] { EntreesAfterScroll(Data1->Entrees); }, this));
    // The controls that a change of regime locks. A new identity box must be added here, or it
    // would stay open to typing in that case.
    m_identity = {nom, prenom, sex, ness, dtness, lieu, Niv, NumClass};
    return panel;
}

QWidget *TEntrees1::buildList()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    addPeriodViews(column, layout);

    DBGrid1 = new ui::DbGrid(&Data1->S_Entrees, column);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("NumEntree"), s("الرقم"), 50},
                         {s("Nom"), s("اللقب"), 100},
                         {s("Prenom"), s("الإسم"), 100},
                         {s("DateNess"), s("تاريخ الإزدياد"), 80},
                         {s("Class"), s("القسم"), 60},
                         {s("tp"), s("النوع"), 50},
                         {s("Valid"), s("نهائي"), 40}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMinimumWidth(330);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    // The first word shows for true, the second for false. This is set on the data module's field,
    // so other grids on the same cursor show it too.
    Data1->Entrees.field(s("Valid")).displayValues = s("نعم;لا");
    return column;
}

// Runs after construction and before the window appears. The register is set up and hooked first;
// the two handlers then run once by hand, since a hook reports later changes only.
void TEntrees1::prepareForShow()
{
    TData1 &d = *Data1;
    showPeriodOfMonth();
    // The regime boxes list the regime names, which the data module opens on demand only.
    if (!d.Status.isActive())
        d.Status.open();
    watchRegister();
    hookDataModule();
    S_EntreesStateChange(d.S_Entrees);
    EntreesAfterScroll(d.Entrees);
}

// The hooks hold a guarded pointer, which turns null when the window is destroyed; a hook that is
// still attached then does nothing. They are set through the shared view rather than assigned
// directly.
void TEntrees1::hookDataModule()
{
    TData1 &d = *Data1;
    const QPointer<TEntrees1> self(this);
    sharedView().hook(d.S_Entrees.onStateChange, [self](db::DataSource &source) {
        if (self)
            self->S_EntreesStateChange(source);
    });
    sharedView().hook(d.Entrees.afterScroll, [self](db::Dataset &rows) {
        if (self)
            self->EntreesAfterScroll(rows);
    });
}

// Brings the buttons and the class list back in line with the current row, without waiting for a
// scroll or a change of state.
void TEntrees1::rowsRestored()
{
    TData1 &d = *Data1;
    S_EntreesStateChange(d.S_Entrees);
    EntreesAfterScroll(d.Entrees);
}

// insertNumbered starts the row and hands over the kind of admission; the function given to it
// fills in the starting values. Valid starts as false, so the row is not yet a final registration.
void TEntrees1::NewClick()
{
    db::Table &rows = Data1->Entrees;
    const bool made = insertNumbered(NumEntree, [&rows](int kind) {
        rows.field(s("Ness")).setAsString(s("D"));
        rows.field(s("Sex")).setAsString(s("ذكر"));
        rows.field(s("Sys")).setValue(1);
        rows.field(s("Valid")).setValue(false);
        rows.field(s("DateEntree")).setAsDate(shell::today());
        rows.field(s("Sys0")).setValue(kind);
    });
    // The kind is written inside the new row, after the state may already have been reported, so
    // the boxes are set again now that Sys0 has its value. Nothing changes when no row was made.
    if (made)
        Sys0Change();
}

// A button needs both a suitable state and a registered document. During an edit the transfer list
// is off, while a file request stays on if its document has been registered. buildPrints must have
// run, since FinalBtn is used without a test.
void TEntrees1::enablePrints(bool browsing)
{
    for (int i = 0; i < printButtons.size(); ++i) {
        const Print print = printButtonTable[i].print;
        // The file requests do not depend on the admission being edited.
        const bool stateAllows =
            browsing || print == Print::FileRequests || print == Print::FileRequest;
        printButtons[i]->setEnabled(stateAllows && hasPrint(print));
    }
    FinalBtn->setEnabled(browsing);
}

// Reads the state from the register itself, so prepareForShow and rowsRestored can call it at any
// time. The number box is locked only while a row is being edited. Sys0Change comes last, to set
// the boxes for the kind of admission.
void TEntrees1::S_EntreesStateChange(db::DataSource &source)
{
    Q_UNUSED(source);
    db::Table &rows = Data1->Entrees;
    const bool browsing = !editing(rows);
    enableEditButtons(browsing);
    enablePrints(browsing);
    if (!browsing)
        lockNumber(NumEntree);
    Sys0Change();
}

// Sets the boxes for the kind of admission. With 0, a transfer, the previous school and the
// identity are open; with any other value the pupil picker and both regime boxes are open instead.
// Outside an edit it returns at once and leaves the boxes as they were.
void TEntrees1::Sys0Change()
{
    db::Table &rows = Data1->Entrees;
    if (!editing(rows))
        return;
    const bool transfer = rows.field(s("Sys0")).asInteger() == 0;
    PupilPicker->setEnabled(!transfer);
    for (QWidget *w : {static_cast<QWidget *>(Sys2Label), static_cast<QWidget *>(Sys2),
                       static_cast<QWidget *>(SysLabel), static_cast<QWidget *>(Sys)})
        w->setEnabled(!transfer);
    for (QWidget *w : {static_cast<QWidget *>(SchoolLabel), static_cast<QWidget *>(School),
                       static_cast<QWidget *>(SchoolPicker)})
        w->setEnabled(transfer);
    // A change of regime takes the pupil's identity and class as they are.
    for (QWidget *w : m_identity) {
        // Text boxes become read-only rather than disabled; the other controls have to be disabled
        // to stop a change.
        if (auto *e = qobject_cast<ui::DbEdit *>(w))
            e->setFieldReadOnly(!transfer);
        else
            w->setEnabled(transfer);
    }
}

// Called for a scroll and also after the level was changed in the row itself. Errors are handled
// by runGuarded and do not reach the cursor that triggered the call.
void TEntrees1::EntreesAfterScroll(db::Dataset &admissions)
{
    // The class list holds the classes of the row's level, so that its class shows.
    ui::runGuarded([&] {
        // A row of level 3 gives the filter "Niv=3 and Groupe<>1 and Groupe<>2"; an empty register
        // gives level 0.
        const qint64 niv = admissions.isEmpty() ? 0 : admissions.field(s("Niv")).asInteger();
        // A group of a class is not a class of its own.
        m_classes.setFilter(s("Niv=") + QString::number(niv) + s(" and Groupe<>1 and Groupe<>2"));
        // The first call opens the table, later ones read it again. The box is refreshed last,
        // because it lists what the cursor now holds.
        if (m_classes.isActive())
            m_classes.refresh();
        else
            m_classes.open();
        NumClass->refreshList();
    });
}

// Copies the chosen pupil into the admission being edited. locateChosenPupil places the pupils
// cursor, from which all the values are then read; without a choice, or outside an edit, the row
// stays untouched.
void TEntrees1::PupilPickerClick()
{
    TData1 &d = *Data1;
    if (!locateChosenPupil())
        return;
    db::Table &rows = d.Entrees;
    if (!editing(rows))
        return;
    pupils::moves::copyFields(d.eleves, rows,
                              {s("Mat"), s("Niv"), s("NumClass"), s("Ordre"), s("Nom"),
                               s("Prenom"), s("Ness"), s("Dtness"), s("AnnNess"), s("Lieuness"),
                               s("Sex")});
    // Both regimes start as the pupil's present one. The previous regime is then right as it
    // stands, and the user has only the new one to change.
    rows.field(s("Sys")).setValue(d.eleves.field(s("Sys")).value());
    rows.field(s("Sys2")).setValue(d.eleves.field(s("Sys")).value());
    // The copy has changed the level without a scroll, so the class list must be rebuilt for the
    // copied class to show.
    EntreesAfterScroll(rows);
}

void TEntrees1::runPrint(Print print)
{
    // A copy of the function, so registering another one for the same document during printing
    // does not disturb the one at work.
    const auto run = prints().value(print);
    if (!run)
        return;
    // These two documents run on the register as it stands; the rest go through printAlone.
    if (print == Print::TransferList || print == Print::FileRequests) {
        run(*this);
        return;
    }
    // One admission: the register shows it alone while it prints. Its row number, not its
    // code, names it: an admission not yet registered has no code.
    printAlone([&] { run(*this); });
}
