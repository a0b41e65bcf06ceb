// Grade entry by subject: controls, keys and painting.
#include "grades/Note_Lig1.h"

#include "data/Data1.h"
#include "data/GradeLine.h"
#include "platform/ui/Choosers.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ScreenRoom.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

// Builds the grade entry window: a side panel with the choices of subject, teacher, class, term,
// order and search, and the grade grid with its buttons. The constructor binds the controls to the
// datasets of Data1, which must exist by then, and routes their signals to the handler methods.
// The mark columns are created without field names, because their fields depend on the term and
// are bound later. While painting, the grid takes the term from the radios and colours zero marks,
// telling a plain zero from an absence.
TNote_Lig1 *Note_Lig1 = nullptr;

namespace {

// The captions are Arabic literals, so their bytes have to be read as UTF-8.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QPushButton *button(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(s(caption), parent);
    b->setObjectName(s(name));
    return b;
}

QRadioButton *radio(const char *name, const char *caption, QWidget *parent)
{
    auto *r = new QRadioButton(s(caption), parent);
    r->setObjectName(s(name));
    return r;
}

// Columns 4 to 7 hold the marks: continuous, first test, second test, exam.
void paintMark(const ui::GridCell &cell, ui::CellStyle &style, const QString &mark,
               const QString &marker)
{
    // Only an entered zero is coloured: a null mark and any other value keep the grid's style. A 0
    // with the justified marker turns white on green, with the unjustified one white on red, and
    // with neither it becomes bold red.
    const QVariant value = cell.value(mark);
    if (value.isNull() || value.toDouble() != 0)
        return;
    const QString absence = marker.isEmpty() ? QString() : cell.value(marker).toString();
    // The current cell keeps the background the grid gave it; only its text colour changes.
    const bool normal = !cell.current;
    if (absence == data::justifiedAbsence() || absence == data::unjustifiedAbsence()) {
        style.foreground = Qt::white;
        if (normal) {
            style.background =
                absence == data::justifiedAbsence() ? QColor(0, 128, 0) : QColor(255, 0, 0);
        }
        return;
    }
    style.foreground = Qt::red;
    style.bold = true;
}

} // namespace

// Data1 is used without a check, so the data module has to be created first. The calls at the end,
// from buildKeys to enableActions, use the buttons and radios made above them and cannot move up.
TNote_Lig1::TNote_Lig1(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("Note_Lig1"));
    setWindowTitle(s("إدخال و تغيير النقاط حسب المادة"));
    setKeyPreview(true);
    auto *layout = new QHBoxLayout(this);

    // The choices: subject, teacher, class, term and order.
    auto *side = new QVBoxLayout;
    Liste1 = new ui::DbLookupComboBox(this);
    Liste1->setObjectName(s("Liste1"));
    Liste1->setListSource(&d.S_Matieres00);
    Liste1->setKeyField(s("NumMat"));
    Liste1->setListField(s("NomAr"));
    Liste2 = new ui::DbLookupComboBox(this);
    Liste2->setObjectName(s("Liste2"));
    Liste2->setListSource(&d.S_Personns00);
    Liste2->setKeyField(s("Mat"));
    Liste2->setListField(s("NomPreNom"));
    side->addWidget(new QLabel(s("المادة"), this));
    side->addWidget(Liste1);
    side->addWidget(new QLabel(s("الأستاذ"), this));
    side->addWidget(Liste2);
    connect(Liste1, &ui::DbLookupComboBox::keyChosen, this,
            ui::guard([this] { Liste1Click(); }, this));
    connect(Liste2, &ui::DbLookupComboBox::keyChosen, this,
            ui::guard([this] { Liste2Click(); }, this));
    // The filter catches the mouse press on the teacher box, so that eventFilter can run
    // Liste2DropDown, which stores and closes the grade lines before another teacher is picked.
    Liste2->installEventFilter(this);
    // The teacher box names the teacher whose classes the class list shows.
    const auto showListedTeacher = [this] {
        db::Dataset &teachers = Data1->Personns00;
        // With the teachers closed or empty the key is an invalid QVariant, which leaves the box
        // without a teacher.
        const bool listed = teachers.isActive() && !teachers.isEmpty();
        const QVariant key = listed ? teachers.field(s("Mat")).value() : QVariant();
        // The box moves the teachers' cursor to its key: already there, nothing to do.
        if (Liste2->keyValue() != key)
            Liste2->setKeyValue(key);
    };
    // A change that names a field is an edit within the row and cannot mean another teacher; only
    // a signal without a field re-reads the key.
    connect(&d.S_Personns00, &db::DataSource::dataChanged, this, [showListedTeacher](db::Field *f) {
        if (!f)
            showListedTeacher();
    });
    connect(&d.S_Personns00, &db::DataSource::stateChanged, this, showListedTeacher);

    // Choosing a class means moving the cursor of this read-only grid. Once formActivate has
    // installed its hook, that scroll reloads the grade lines through affects00AfterScroll.
    DB2 = new ui::DbGrid(&d.S_Affects00, this);
    DB2->setObjectName(s("DB2"));
    DB2->setColumns({{s("Class"), s("القسم"), 90}});
    DB2->setOptions(DB2->options() | ui::DbGrid::RowSelect);
    DB2->setReadOnly(true);
    addColorTarget(DB2);
    side->addWidget(DB2, 1);

    auto *terms = new QGroupBox(s("  الفصل  "), this);
    auto *termLayout = new QHBoxLayout(terms);
    TRIM1 = radio("TRIM1", "الأول", terms);
    TRIM2 = radio("TRIM2", "الثاني", terms);
    TRIM3 = radio("TRIM3", "الثالث", terms);
    for (QRadioButton *r : {TRIM1, TRIM2, TRIM3})
        termLayout->addWidget(r);
    // Checked before the chooser is connected, so the default cannot run TRIM1Click while DBGrid1
    // is still null.
    TRIM1->setChecked(true);
    // The index is the radio's place in this list, so the list must stay in term order.
    ui::connectChooser({TRIM1, TRIM2, TRIM3}, [this](int i) {
        i == 0 ? TRIM1Click() : i == 1 ? TRIM2Click() : TRIM3Click();
    }, this);
    side->addWidget(terms);

    auto *order = new QGroupBox(s("ترتيب"), this);
    auto *orderLayout = new QHBoxLayout(order);
    KEY1 = radio("KEY1", "أبجدي", order);
    KEY2 = radio("KEY2", "ر. التسجيل", order);
    KEY1->setChecked(true);
    orderLayout->addWidget(KEY1);
    orderLayout->addWidget(KEY2);
    // Qt emits clicked for a user's click but not for setChecked, so the default order set above
    // does not touch the table.
    connect(KEY1, &QRadioButton::clicked, this, ui::guard([this] { KEY1Click(); }, this));
    connect(KEY2, &QRadioButton::clicked, this, ui::guard([this] { KEY2Click(); }, this));
    side->addWidget(order);

    auto *search = new QGridLayout;
    Index4 = new QLineEdit(this);
    Index4->setObjectName(s("Index4"));
    Index5 = new QLineEdit(this);
    Index5->setObjectName(s("Index5"));
    search->addWidget(new QLabel(s("رمز التلميذ"), this), 0, 0);
    search->addWidget(Index4, 0, 1);
    search->addWidget(new QLabel(s("أبجدي"), this), 1, 0);
    search->addWidget(Index5, 1, 1);
    side->addLayout(search);
    for (QLineEdit *box : {Index4, Index5})
        box->installEventFilter(this);
    // textEdited comes from typing only. When eventFilter clears a box that loses the focus, no
    // search is started.
    connect(Index4, &QLineEdit::textEdited, this, ui::guard([this] { Index4Change(); }, this));
    connect(Index5, &QLineEdit::textEdited, this, ui::guard([this] { Index5Change(); }, this));

    Box1 = new QCheckBox(s("نسخ تلقائي"), this);
    Box1->setObjectName(s("Box1"));
    side->addWidget(Box1);
    auto *sideWidget = new QWidget(this);
    sideWidget->setLayout(side);
    sideWidget->setMaximumWidth(240);
    layout->addWidget(sideWidget);

    // The grid and the buttons.
    auto *main = new QVBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Note_Lig, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    // an out-of-range mark abandons the pending changes of its line
    DBGrid1->setRefusalAbandonsRow(true);
    // The positions are a contract: bindTerm, scanLock, the key handling and the painting below
    // address columns by number. Columns 4 to 11 get their fields from bindTerm and column 12 from
    // scanLock. Inserting or moving a column means changing all of these together.
    QList<ui::GridColumn> columns = {
        {s("Mat"), s("رمز التلميذ"), 62},
        {{}, s("رقم التسجيل"), 60},
        {s("Enom"), s("اللقب"), 110},
        {s("Eprenom"), s("الإسم"), 110},
        {{}, s("ت.م"), 50},
        {{}, s("فرض1"), 50},
        {{}, s("فرض2"), 50},
        {{}, s("إختبار"), 50},
        {{}, s(" "), 50},
        {{}, s("معامل"), 40},
        {{}, s("م*معامل"), 52},
        {{}, s(" "), 150},
        {{}, s("م.سنوي"), 52},
        {s("Groupe"), s(" "), 30},
    };
    // The pupil's details cannot be typed over, nor can columns 8 and 10, which bindTerm ties to
    // the Mm and MCF fields of the term.
    for (int c : {0, 1, 2, 3, 8, 10})
        columns[c].readOnly = true;
    columns[11].dropDownRows = 20;
    DBGrid1->setColumns(columns);
    DBGrid1->onCellClick = [this](int) { DBGrid1CellClick(); };
    DBGrid1->onDrawColumnCell = [this](const ui::GridCell &cell, ui::CellStyle &style) {
        // The field names are built from the selected radio at each painting. In term 2, column 5
        // reads the mark B2 and its marker Abs2B.
        const QString n = QString::number(term());
        switch (cell.column) {
        // The continuous mark has no absence marker, so a zero here is plain red; the same holds
        // for column 8.
        case 4:
            paintMark(cell, style, s("A") + n, QString());
            break;
        case 8:
            paintMark(cell, style, s("Mm") + n, QString());
            break;
        case 5:
            paintMark(cell, style, s("B") + n, s("Abs") + n + s("B"));
            break;
        case 7:
            paintMark(cell, style, s("C") + n, s("Abs") + n + s("C"));
            break;
        case 6:
            // The second test exists only in term 1 and only for the subjects
            // data::isSecondTestSubject accepts. Elsewhere the cell is shaded to show that nothing
            // belongs there.
            if (term() == 1
                && data::isSecondTestSubject(cell.value(s("Matiere")).toInt())) {
                paintMark(cell, style, s("D1"), s("Abs1D"));
            } else {
                // No second test here.
                style.foreground = Qt::black;
                if (!cell.current)
                    style.background = QColor(231, 227, 207);
            }
            break;
        default:
            break;
        }
    };
    addColorTarget(DBGrid1);
    main->addWidget(DBGrid1, 1);

    auto *markers = new QHBoxLayout;
    SCButton7 = button("SCButton7", "غياب مبرر (F3)", this);
    SCButton9 = button("SCButton9", "غياب غ.مبرر (F4)", this);
    SCButton8 = button("SCButton8", "إلغاء الغياب (F5)", this);
    for (QPushButton *b : {SCButton7, SCButton9, SCButton8})
        markers->addWidget(b);
    markers->addStretch(1);
    main->addLayout(markers);
    auto *buttons = new QHBoxLayout;
    SCButton1 = button("SCButton1", "بطاقة صب النقاط", this);
    // The caption is empty because showImportCaption writes it with the name of the selected term.
    SCButton400 = button("SCButton400", "", this);
    SCButton6 = button("SCButton6", "إغــــــــــــــــــــلاق (Esc)", this);
    for (QPushButton *b : {SCButton1, SCButton400})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(SCButton6);
    addColorTarget(SCButton1);
    main->addLayout(buttons);
    layout->addLayout(main, 1);
    connect(SCButton7, &QPushButton::clicked, this, ui::guard([this] { Action3Execute(); }, this));
    connect(SCButton9, &QPushButton::clicked, this, ui::guard([this] { Action4Execute(); }, this));
    connect(SCButton8, &QPushButton::clicked, this, ui::guard([this] { Action5Execute(); }, this));
    connectButton(SCButton6, [this] { SCButton6Click(); });
    buildKeys();
    showImportCaption();
    // Actions may have been given before this window existed; this picks them up and connects
    // SCButton1 and SCButton400, which have no click handler until then.
    enableActions();
    resize(QSize(1180, 680).boundedTo(ui::screenRoom(*this)));
    setKeepsPlace(true);
}

TNote_Lig1::~TNote_Lig1()
{
    // Only the instance the global pointer names may reset it; destroying another one leaves the
    // pointer alone.
    if (Note_Lig1 == this)
        Note_Lig1 = nullptr;
}

// The keys click the marker buttons instead of calling the handlers, so key and mouse share one
// guarded path: F3 clicks SCButton7, which runs Action3Execute and then setMarker.
void TNote_Lig1::buildKeys()
{
    const auto key = [this](Qt::Key k, QPushButton *target) {
        auto *shortcut = new QShortcut(QKeySequence(k), this);
        // Window context lets the keys work wherever the focus is in this window, the grid's cell
        // editor included.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [target] {
            if (target->isEnabled())
                target->click();
        });
    };
    key(Qt::Key_F3, SCButton7);
    key(Qt::Key_F4, SCButton9);
    key(Qt::Key_F5, SCButton8);
}
