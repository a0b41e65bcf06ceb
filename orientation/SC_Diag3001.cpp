/*
 * Lists the fourth-year pupils ranked by m_pass, and prepares and prints their follow-up cards.
 * Query1 feeds the grid; its current row is what the searches move and what BitBtn2Click prints
 * for a single pupil. BitBtn1Click rebuilds the card data and then reloads the open tables.
 * showFollowUpCard links the shared Table1 to the whole level before the dialog runs and puts the
 * class link back afterwards.
 */
#include "orientation/SC_Diag3001.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "grades/HonoursPrints.h"
#include "orientation/FollowUp.h"
#include "orientation/SC_Etat171.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "pupils/Rech1.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/PrintDate.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag3001::TSC_Diag3001(QWidget *parent)
    : ui::Form(parent)
    , Query1(&Data1->Data)
    , S_Query1(&Query1)
{
    setObjectName(s("SC_Diag3001"));
    setWindowTitle(s("بطاقة المتابعة و التوجيه"));
    setLayoutDirection(Qt::RightToLeft);
    setPosition(Position::ScreenCenter);

    Query1.setName(s("Query1"));
    // N, the row number, is counted by the query itself in the list's order.
    Query1.setSql(s("select row_number() over (order by e1.m_pass desc, e.mat) as N,"
                    " e.mat, e.niv, e.numclass, e.Ordre, e.nom, e.prenom, e1.ma, e1.m_bef,"
                    " e1.m_pass, e1.pass from eleves e, notes e1"
                    " where e.mat=e1.mat and e.niv=4 order by e.niv, e1.m_pass desc, e.mat"));
    Query1.addCalculatedField(s("class"), db::FieldType::Alpha, 10);
    Query1.onCalcFields = [](db::Dataset &q) {
        q.field(s("class")).setValue(data::classLabel(int(q.field(s("niv")).asInteger()),
                                                      int(q.field(s("numclass")).asInteger())));
    };

    Query1.afterOpen = [](db::Dataset &q) {
        for (const char *name : {"ma", "m_bef", "m_pass", "pass"})
            q.field(s(name)).displayFormat = s("0.00");
    };

    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&S_Query1, this);
    DBGrid1->setColumns({{s("N"), s("رقم"), 40},
                         {s("mat"), s("رمز التلميذ"), 70},
                         {s("Ordre"), s("رقم التسجيل"), 70},
                         {s("class"), s("القسم"), 60},
                         {s("nom"), s("اللقب"), 110},
                         {s("prenom"), s("الإسم"), 110},
                         {s("ma"), s("م.سنوي"), 60},
                         {s("m_bef"), s("ش.ت.م"), 60},
                         {s("pass"), s("م.قبول"), 60}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    // Red goes through a local so that the foreground is touched only for red rows. m_pass is read
    // here though it has no column of its own.
    DBGrid1->onDrawColumnCell = [](const ui::GridCell &cell, ui::CellStyle &style) {
        bool red = false;
        rowStyle(cell.value(s("m_bef")), cell.value(s("m_pass")), style.bold, red);
        if (red)
            style.foreground = Qt::red;
    };
    layout->addWidget(DBGrid1, 1);

    auto *search = new QGroupBox(s("  بحث  "), this);
    auto *row = new QHBoxLayout(search);
    row->addWidget(new QLabel(s("رمز التلميذ"), search));
    Edit1 = new QLineEdit(search);
    row->addWidget(Edit1);
    row->addWidget(new QLabel(s("أبجدي"), search));
    Edit2 = new QLineEdit(search);
    row->addWidget(Edit2);
    Search = new QPushButton(s("بحث"), search);
    Search->setObjectName(s("Search"));
    row->addWidget(Search);
    layout->addWidget(search);
    for (QLineEdit *box : {Edit1, Edit2})
        box->installEventFilter(this);

    auto *options = new QHBoxLayout;
    // Each radio pair gets its own group box because Qt makes buttons exclusive within one parent;
    // in a common parent, choosing Final would uncheck Pupil.
    auto *who = new QGroupBox(this);
    auto *whoRow = new QHBoxLayout(who);
    Pupil = new QRadioButton(s("التلميـــــذ"), who);
    Level = new QRadioButton(s("المستوى"), who);
    Pupil->setChecked(true);
    whoRow->addWidget(Pupil);
    whoRow->addWidget(Level);
    options->addWidget(who);
    auto *kind = new QGroupBox(this);
    auto *kindRow = new QHBoxLayout(kind);
    Preliminary = new QRadioButton(s("أولي"), kind);
    Final = new QRadioButton(s("نهائي"), kind);
    Final->setChecked(true);
    kindRow->addWidget(Preliminary);
    kindRow->addWidget(Final);
    options->addWidget(kind);
    options->addWidget(new QLabel(s("تاريخ الطباعة"), this));
    DateTimePicker1 = new ui::DateEdit(this);
    DateTimePicker1->setObjectName(s("DateTimePicker1"));
    options->addWidget(DateTimePicker1);
    layout->addLayout(options);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("تحظير"), this);
    BitBtn2 = new QPushButton(s("طباعة"), this);
    BitBtn3 = new QPushButton(s("غـلـــــــــق (Esc)"), this);
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    layout->addLayout(buttons);

    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { BitBtn2Click(); });
    connectButton(BitBtn3, [] {}, ui::ModalResult::Cancel);
    // textEdited fires for typing only, so the clear() in eventFilter does not start a search.
    connect(Edit1, &QLineEdit::textEdited, this, ui::guard([this] { Edit1Change(); }, this));
    connect(Edit2, &QLineEdit::textEdited, this, ui::guard([this] { Edit2Change(); }, this));
    connect(Search, &QPushButton::clicked, this, ui::guard([this] { SearchClick(); }, this));
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, ui::guard([this] { SearchClick(); }, this));
    // Opened once the calculated field and the handlers above are in place, so the first load
    // already uses them.
    Query1.open();
    card = std::make_unique<TSC_Etat171>();
}

// Must stay in this source, where TSC_Etat171 is complete: the header only declares it, and
// destroying the unique_ptr needs the full type.
TSC_Diag3001::~TSC_Diag3001()
{
    db::runQuietly([&] {
        Query1.close();
    });
}

void TSC_Diag3001::rowStyle(const QVariant &exam, const QVariant &admission, bool &bold,
                            bool &red)
{
    const double key = admission.toDouble();
    bold = exam.toDouble() < 10 && key >= 10;
    red = key < 10;
}

// prepare() comes first, so that Table1 and Query1 are reloaded with its results. Table1 is
// reopened only if it was already open.
void TSC_Diag3001::BitBtn1Click()
{
    orientation::followup::prepare(Data1->Data, shell::today());
    TData1 &d = *Data1;
    if (d.Table1.isActive()) {
        d.Table1.close();
        d.Table1.open();
    }
    Query1.refresh();
    ui::interaction().message(s("تمت عملية التحظير بنجاح"), ui::Icon::Confirmation,
                              {ui::Button::Ok}, this);
}

// Each activation sets the date back to today and stores it; formClose stores the last one picked.
void TSC_Diag3001::formActivate()
{
    DateTimePicker1->setDate(shell::today());
    shell::storePrintDate(DateTimePicker1->date());
}

void TSC_Diag3001::formClose(CloseAction &)
{
    shell::storePrintDate(DateTimePicker1->date());
}

void TSC_Diag3001::BitBtn2Click()
{
    // The card prints the date chosen, not the one stored when the dialog opened.
    shell::storePrintDate(DateTimePicker1->date());
    // Stays empty for the whole level. For a single pupil it is the current row's code, and an
    // empty list ends the method, since there is no row to read.
    QString mat;
    if (Pupil->isChecked()) {
        if (Query1.recordCount() == 0)
            return;
        mat = Query1.field(s("mat")).asString();
    }
    orientation::followup::printCards(*card, mat, Final->isChecked(), this);
}

void TSC_Diag3001::Edit1Change()
{
    if (!Edit1->text().isEmpty())
        Query1.locate(s("mat"), QVariantList{Edit1->text()});
}

void TSC_Diag3001::Edit2Change()
{
    if (!Edit2->text().isEmpty())
        Query1.locate(s("nom"), QVariantList{Edit2->text()});
}

// The result is the base filter's, so clearing the box does not by itself withhold the focus event
// from it.
bool TSC_Diag3001::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a search box empties it.
    if (event->type() == QEvent::FocusOut && (watched == Edit1 || watched == Edit2))
        static_cast<QLineEdit *>(watched)->clear();
    return ui::Form::eventFilter(watched, event);
}

// The chosen pupil is taken from the current row of ElevesTous and looked up in Query1 by code. A
// cancelled finder or an empty table returns before the field is read.
void TSC_Diag3001::SearchClick()
{
    TData1 &d = *Data1;
    if (!d.ElevesTous.isActive())
        d.ElevesTous.open();
    TRech1 finder(this);
    if (finder.showModal() != ui::ModalResult::Ok || d.ElevesTous.isEmpty())
        return;
    Query1.locate(s("mat"), d.ElevesTous.field(s("Mat")).asString(), db::LocateOption::PartialKey);
}

namespace orientation {

void showFollowUpCard()
{
    if (!Data1)
        return;
    Main1->Desactive();
    TData1 &d = *Data1;
    TSC_Diag3001 dialog(Main1);
    // The results of the whole fourth level, whatever the class.
    d.Divs.setFilter(QStringLiteral("Niv=4"));
    d.Divs.setFiltered(true);
    if (!d.Divs.isActive())
        d.Divs.open();
    d.Table1.setMasterSource(&d.S_Divs, QStringLiteral("Niv"));
    // Set before Table1.open() and showModal(), so the class link comes back and the filter text
    // is cleared even if either throws. Declared after `dialog`, it runs before the dialog is
    // destroyed.
    const auto back = db::quietGuard([&d] {
        d.Table1.setMasterSource(&d.S_Classes2, QStringLiteral("Niv;NumClass"));
        d.Divs.setFilter(QString());
    });
    if (!d.Table1.isActive())
        d.Table1.open();
    dialog.showModal();
}

} // namespace orientation
