/*
 * Lists the candidates for the physical education, plastic arts or music exams, previews their
 * convocations and lets exam file numbers be typed in the same grid. The checked radio decides the
 * dataset and filter through subject, list and IndexClick; printing may narrow that list, and a
 * guard restores it. Number entry is a second mode, held in the grid's read-only flag: the list
 * becomes the whole fourth year and hooks on the shared pupils dataset check what is typed. That
 * dataset belongs to the data module, so leaving entry, closing and destroying the dialog each
 * take the hooks off.
 */
#include "orientation/SC_Diag901.h"

#include "data/Data1.h"
#include "orientation/SC_Etat491.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "pupils/Rech1.h"
#include "pupils/SearchBoxes.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using orientation::convocations::Subject;
namespace convocations = orientation::convocations;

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

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(s(caption), parent);
    b->setObjectName(s(name));
    return b;
}

const char *const Order = "Niv;NumClass;Nom";
const char *const EntryCaption = "حجز أرقام التسجيل الخاصة بـ ش.ت.م";
// The file-number column of the grid.
constexpr int NumberColumn = 4;

} // namespace

TSC_Diag901::TSC_Diag901(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("SC_Diag901"));
    setWindowTitle(s("إستدعاءات التربية البدنية / الرسم / الموسيقى"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    auto *subjects = new QGroupBox(s(" ترتيب و بحث "), this);
    auto *subjectsLayout = new QVBoxLayout(subjects);
    Index1 = radio("Index1", "ت. بدنية", subjects);
    Index2 = radio("Index2", "الرسم", subjects);
    Index3 = radio("Index3", "الموسيقى", subjects);
    Index1->setChecked(true);
    for (QRadioButton *r : {Index1, Index2, Index3}) {
        subjectsLayout->addWidget(r);
        connect(r, &QRadioButton::clicked, this, ui::guard([this] { IndexClick(); }, this));
    }
    left->addWidget(subjects);

    auto *print = new QGroupBox(this);
    auto *printLayout = new QGridLayout(print);
    t1 = new QLineEdit(print);
    t1->setObjectName(s("t1"));
    t1->setMinimumWidth(220);
    t2 = new ui::DateEdit(print);
    t2->setObjectName(s("t2"));
    t3 = new QLineEdit(print);
    t3->setObjectName(s("t3"));
    printLayout->addWidget(new QLabel(s("مركز الإجراء :"), print), 0, 0);
    printLayout->addWidget(t1, 0, 1);
    printLayout->addWidget(new QLabel(s("تاريخ الإجراء :"), print), 1, 0);
    printLayout->addWidget(t2, 1, 1);
    printLayout->addWidget(new QLabel(s("الساعة :"), print), 2, 0);
    printLayout->addWidget(t3, 2, 1);
    Eleve = radio("Eleve", "التلميـــــذ", print);
    Classe = radio("Classe", "الكــــــــل", print);
    Eleve->setChecked(true);
    printLayout->addWidget(Eleve, 3, 0);
    printLayout->addWidget(Classe, 3, 1);
    BitBtn1 = button("BitBtn1", "موافق (Entr)", print);
    BitBtn2 = button("BitBtn2", "إلغاء (Esc)", print);
    printLayout->addWidget(BitBtn1, 4, 0);
    printLayout->addWidget(BitBtn2, 4, 1);
    left->addWidget(print);
    SCB1 = button("SCB1", EntryCaption, this);
    left->addWidget(SCB1);
    left->addStretch(1);
    layout->addLayout(left);

    auto *right = new QVBoxLayout;
    const pupils::SearchGroup search = pupils::makeSearchGroup(
        this, [this] { Edit1Change(); }, [this] { Edit2Change(); }, [this] { Index6Click(); });
    Edit1 = search.Edit1;
    Edit2 = search.Edit2;
    Index6 = search.Index6;
    right->addWidget(search.box);

    DB3 = new ui::DbGrid(&d.S_ElevesTous, this);
    DB3->setObjectName(s("DB3"));
    QList<ui::GridColumn> columns{{s("Mat"), s("رقم التلميذ"), 70},
                                  {s("Ordre"), s("رقم التسجيل"), 70},
                                  {s("Nom"), s("اللقب"), 120},
                                  {s("Prenom"), s("الإسم"), 120},
                                  {s("NumDosBEF"), s("رقم التسجيل ش.ت.م"), 110}};
    // Columns 0 to 3 stay locked even when the grid is opened for entry, so NumDosBEF, at index 4,
    // is the one that can be typed in.
    for (int i = 0; i < NumberColumn; ++i)
        columns[i].readOnly = true;
    DB3->setColumns(columns);
    DB3->setOptions(DB3->options() | ui::DbGrid::RowSelect);
    DB3->setReadOnly(true);
    right->addWidget(DB3, 1);
    layout->addLayout(right, 1);

    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    connectButton(SCB1, [this] { SCB1Click(); });
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    for (QWidget *w : {static_cast<QWidget *>(DB3), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(BitBtn2)})
        addColorTarget(w);
    resize(900, 460);
}

// The hooks must not stay on a dataset that outlives the dialog; hookNumbers does nothing if they
// are already off. Run quietly because an exception escaping a destructor ends the program.
TSC_Diag901::~TSC_Diag901()
{
    db::runQuietly([&] {
        hookNumbers(false);
    });
}

Subject TSC_Diag901::subject() const
{
    if (Index2->isChecked())
        return Subject::PlasticArts;
    if (Index3->isChecked())
        return Subject::Music;
    return Subject::PhysicalEducation;
}

// Physical education candidates are read from the pupils themselves, the other two subjects from
// the results records in Table1. Plastic arts and music thus share a dataset and differ by filter.
db::Dataset &TSC_Diag901::list(Subject subject)
{
    TData1 &d = *Data1;
    if (subject == Subject::PhysicalEducation)
        return d.ElevesTous;
    return d.Table1;
}

// No separate flag is kept: enterNumbers and leaveNumbers switch the mode by switching the grid's
// read-only state.
bool TSC_Diag901::isEnteringNumbers() const
{
    return !DB3->isReadOnly();
}

// Database errors are swallowed here. BitBtn1Click stores the same date without this wrapper,
// because there a failure must stop the printing.
void TSC_Diag901::storeDateQuietly()
{
    // Opening and closing go on without it.
    try {
        convocations::storeExamDate(t2->date());
    } catch (const db::Error &) {
    }
}

void TSC_Diag901::formShow()
{
    TData1 &d = *Data1;
    // Set up once, when shown: coming back from a preview keeps the date and the pupil.
    t2->setDate(shell::today());
    storeDateQuietly();
    // Cut from its class link, Table1 covers pupils of any class until formClose links it again.
    d.Table1.setMasterSource(nullptr);
    for (db::Dataset *rows : {&list(Subject::PhysicalEducation), &list(Subject::Music)}) {
        rows->setIndexFieldNames(s(Order));
        if (!rows->isActive())
            rows->open();
    }
    IndexClick();
}

// Sets the filter and the grid's source afresh from the checked radio, whatever they were before.
// leaveNumbers and Index6Click rely on this to bring the subject's list back.
void TSC_Diag901::IndexClick()
{
    TData1 &d = *Data1;
    const Subject chosen = subject();
    if (chosen == Subject::PhysicalEducation) {
        d.ElevesTous.setFilter(convocations::listFilter(chosen));
        d.ElevesTous.setFiltered(true);
        DB3->setDataSource(&d.S_ElevesTous);
    } else {
        // The results records look their pupils up among every pupil.
        d.ElevesTous.setFilter(QString());
        d.Table1.setFilter(convocations::listFilter(chosen));
        d.Table1.setFiltered(true);
        DB3->setDataSource(&d.S_Table1);
    }
}

void TSC_Diag901::BitBtn1Click()
{
    const Subject chosen = subject();
    try {
        convocations::storeExamDate(t2->date());
    } catch (const db::Error &e) {
        ui::interaction().error(s("تعذر حفظ تاريخ الإجراء، لم تطبع الإستدعاءات.\n")
                                    + e.message(),
                                this);
        return;
    }
    db::Dataset &rows = list(chosen);
    rows.checkBrowseMode();
    if (rows.isEmpty()) {
        ui::interaction().information(s("لا يوجد أي مترشح في هذه القائمة."), this);
        return;
    }
    const QString mat = rows.field(s("Mat")).asString();
    TSC_Etat491 form;
    // Runs on every way out, a throwing preview included, and before the form is destroyed since
    // it is declared after it. The filter is put back first and the pupil located last, because a
    // change of filter may move the current row.
    const auto back = db::quietGuard([&rows, chosen, mat] {
        rows.setFilter(convocations::listFilter(chosen));
        rows.locate(s("Mat"), mat);
    });
    if (Eleve->isChecked())
        rows.setFilter(convocations::pupilFilter(chosen, mat));
    rows.first();
    const bool physical = chosen == Subject::PhysicalEducation;
    // Physical education has its own page, whose text elements are named c1 and c3 where the other
    // page has t1 and t3; that other page is also given the subject's caption.
    report::Report &page = physical ? form.QuickRep1 : form.QuickRep2;
    page.setText(s(physical ? "c1" : "t1"), t1->text());
    page.setText(s(physical ? "c3" : "t3"), t3->text());
    if (!physical)
        page.setText(s("t2"), convocations::caption(chosen));
    page.preview();
}

void TSC_Diag901::SCB1Click()
{
    if (isEnteringNumbers())
        leaveNumbers();
    else
        enterNumbers();
}

void TSC_Diag901::enterNumbers()
{
    TData1 &d = *Data1;
    // Printing, Cancel and the subject radios are shut while numbers are typed, since each would
    // leave, narrow or replace the list being edited.
    for (QWidget *w : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(Index1), static_cast<QWidget *>(Index2),
                       static_cast<QWidget *>(Index3)})
        w->setEnabled(false);
    // Every fourth-year pupil, exempt or not, has a file number.
    d.ElevesTous.setFilter(s("niv=4"));
    d.ElevesTous.setFiltered(true);
    DB3->setDataSource(&d.S_ElevesTous);
    // The hooks go on before the grid accepts typing, so that no number typed in it is stored
    // without passing the check.
    hookNumbers(true);
    DB3->setOptions((DB3->options() | ui::DbGrid::Editing) & ~ui::DbGrid::RowSelect);
    DB3->setReadOnly(false);
    SCB1->setText(s("تسجيل"));
    d.ElevesTous.first();
    DB3->setSelectedColumn(NumberColumn);
    DB3->setFocus();
}

void TSC_Diag901::leaveNumbers()
{
    TData1 &d = *Data1;
    // The number being typed is stored first; a refused one keeps the entry open.
    d.ElevesTous.checkBrowseMode();
    // Reached only if the store above succeeded; a throw there leaves hooks, grid and buttons in
    // entry mode.
    hookNumbers(false);
    for (QWidget *w : {static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2),
                       static_cast<QWidget *>(Index1), static_cast<QWidget *>(Index2),
                       static_cast<QWidget *>(Index3)})
        w->setEnabled(true);
    DB3->setReadOnly(true);
    DB3->setOptions((DB3->options() | ui::DbGrid::RowSelect) & ~ui::DbGrid::Editing);
    SCB1->setText(s(EntryCaption));
    IndexClick();
    DB3->setFocus();
}

// Installs or removes the entry hooks once: a second call with the same value returns at once.
// Without that test, hooking twice would save these handlers as the ones to restore and the
// originals would be lost.
void TSC_Diag901::hookNumbers(bool on)
{
    if (on == m_hooked || !Data1)
        return;
    db::Table &pupils = Data1->ElevesTous;
    db::Field &number = pupils.field(s("NumDosBEF"));
    if (on) {
        m_setText = number.onSetText;
        m_beforeInsert = pupils.beforeInsert;
        m_beforeDelete = pupils.beforeDelete;
        // The text typed is not stored as it stands: checkFileNumber receives it with the pupil's
        // Mat and its result goes into the field. If it throws, the field is not set.
        number.onSetText = [](db::Field &field, const QString &text) {
            db::Dataset &rows = *field.dataset();
            field.setAsString(convocations::checkFileNumber(
                Data1->Data, rows.field(s("Mat")).asString(), text));
        };
        // The grid types numbers: no pupil is added or removed from here.
        pupils.beforeInsert = [](db::Dataset &) { throw db::Abort(); };
        pupils.beforeDelete = [](db::Dataset &) { throw db::Abort(); };
    } else {
        number.onSetText = m_setText;
        pupils.beforeInsert = m_beforeInsert;
        pupils.beforeDelete = m_beforeDelete;
    }
    m_hooked = on;
}

// An empty text moves nothing, so the clearing in eventFilter does not lose the row just found.
void TSC_Diag901::Edit1Change()
{
    if (!Edit1->text().isEmpty())
        DB3->dataset()->locate(s("Mat"), Edit1->text(), db::LocateOption::PartialKey);
}

void TSC_Diag901::Edit2Change()
{
    if (!Edit2->text().isEmpty()) {
        DB3->dataset()->locate(s("Nom"), Edit2->text(),
                               db::LocateOption::PartialKey | db::LocateOption::CaseInsensitive);
    }
}

void TSC_Diag901::Index6Click()
{
    TData1 &d = *Data1;
    db::Dataset &shown = *DB3->dataset();
    shown.checkBrowseMode();
    const QString before = shown.isEmpty() ? QString() : shown.field(s("Mat")).asString();
    QString mat;
    {
        // The quick search walks every pupil of the fourth year; the list is put back after.
        const auto back = db::quietGuard([this, &d] {
            d.ElevesTous.setIndexFieldNames(s(Order));
            // During entry the grid shows the whole year and must keep doing so; IndexClick would
            // swap it for the subject's candidates.
            if (isEnteringNumbers())
                d.ElevesTous.setFilter(s("niv=4"));
            else
                IndexClick();
        });
        d.ElevesTous.setFilter(s("niv=4"));
        d.ElevesTous.setFiltered(true);
        TRech1 finder(this);
        // Mat is read inside this block: when the block ends, the guard sets the order and filter
        // again and the current row may change.
        if (finder.showModal() == ui::ModalResult::Ok && !d.ElevesTous.isEmpty())
            mat = d.ElevesTous.field(s("Mat")).asString();
    }
    // The list is back by now. With music checked, a pupil who is not a music candidate is not
    // found, and the grid returns to the row it was on.
    if (mat.isEmpty() || !shown.locate(s("Mat"), mat))
        shown.locate(s("Mat"), before);
}

bool TSC_Diag901::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a search box empties it.
    if (event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit2))
        static_cast<QLineEdit *>(watched)->clear();
    return ui::Form::eventFilter(watched, event);
}

// Refuses to close during entry, so a number half typed is not dropped; SCB1 has to end the entry
// first.
bool TSC_Diag901::formCloseQuery()
{
    return !isEnteringNumbers();
}

void TSC_Diag901::formClose(CloseAction &)
{
    TData1 &d = *Data1;
    // A database error while saving the date must not keep the restoring below from running.
    storeDateQuietly();
    hookNumbers(false);
    for (db::Dataset *rows : {static_cast<db::Dataset *>(&d.Divs),
                              static_cast<db::Dataset *>(&d.classes),
                              static_cast<db::Dataset *>(&d.Table1),
                              static_cast<db::Dataset *>(&d.eleves),
                              static_cast<db::Dataset *>(&d.ElevesTous)})
        rows->setFilter(QString());
    d.Table1.setMasterSource(&d.S_Classes2, s("Niv;NumClass"));
}

namespace orientation {

void showConvocations()
{
    // The dialog's constructor dereferences Data1, so nothing is started without it.
    if (!Data1)
        return;
    Main1->Desactive();
    Main1->CalculeNormale();
    TSC_Diag901 dialog(Main1);
    dialog.showModal();
}

} // namespace orientation
