// The class grade sheets: controls and keys.
#include "grades/Notes1.h"

#include "data/Data1.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/Choosers.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "pupils/ClassPupils.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

// The constructor leaves this pointer alone. setAction tests it before it refreshes the buttons,
// and the destructor sets it back to null so that later tests do not meet a dead window.
TNotes1 *Notes1 = nullptr;

namespace {

// Captions and object names below are UTF-8 literals, many of them Arabic, so they are decoded
// explicitly rather than through a conversion that depends on the compiler or locale.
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

// Returns a read-only edit on the Notes source with no field chosen yet. applyTerm names the field
// for those that change with the term; buildSummary does it for the edits whose field is fixed.
ui::DbEdit *summaryEdit(const char *name, QWidget *parent)
{
    auto *e = new ui::DbEdit(parent);
    e->setObjectName(s(name));
    e->setDataSource(&Data1->S_Notes);
    e->setFieldReadOnly(true);
    e->setMaximumWidth(90);
    return e;
}

// Links a Notes field to a code list: the field holds the list's Num while the box shows its
// Label, so a list passed here needs both fields. The Notes field itself is left to the caller,
// because for Ijaza and ObsConsProf it changes with the term.
ui::DbLookupComboBox *codeLookup(const char *name, db::DataSource *list, QWidget *parent)
{
    auto *c = new ui::DbLookupComboBox(parent);
    c->setObjectName(s(name));
    c->setDataSource(&Data1->S_Notes);
    c->setListSource(list);
    c->setKeyField(s("Num"));
    c->setListField(s("Label"));
    return c;
}

} // namespace

// Data1 must exist before this runs, since the build methods bind widgets to its sources. The
// widgets have to be built first: buildKeys captures button pointers by value, setGradesEditable
// works on DBGrid1, and enableActions works on three of the buttons. The grid starts locked and no
// term is bound until prepareForShow or formActivate does it.
TNotes1::TNotes1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Notes1"));
    setWindowTitle(s("كشوف النقاط حسب الأفسام"));
    setMdiChild(true);
    setKeyPreview(true);
    // Made ahead of buildPupils, which takes the order, search and group controls from it.
    m_pupils = new pupils::ClassPupils(this, {});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildNavigation());
    layout->addWidget(buildPupils(), 2);
    auto *right = new QVBoxLayout;
    right->addWidget(buildGrades(), 1);
    right->addWidget(buildSummary());
    layout->addLayout(right, 5);
    buildKeys();
    setGradesEditable(false);
    enableActions();
    resize(1260, 720);
}

// The test matters if a second window was ever made: destroying one must not clear the pointer to
// the other.
TNotes1::~TNotes1()
{
    if (Notes1 == this)
        Notes1 = nullptr;
}

QWidget *TNotes1::buildNavigation()
{
    TData1 &d = *Data1;
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    DB1 = new ui::DbGrid(&d.S_Divs, column);
    DB1->setObjectName(s("DB1"));
    DB1->setColumns({{s("Label"), s("المستوى"), 90}});
    // Added to the options the grid already has, unlike DBGrid1, whose whole set is replaced by
    // setGradesEditable.
    DB1->setOptions(DB1->options() | ui::DbGrid::RowSelect);
    DB1->setReadOnly(true);
    DB1->onCellClick = [this](int) { DB1CellClick(); };
    DB2 = new ui::DbGrid(&d.S_classes, column);
    DB2->setObjectName(s("DB2"));
    DB2->setColumns({{s("Class"), s("القسم"), 90}});
    DB2->setOptions(DB2->options() | ui::DbGrid::RowSelect);
    DB2->setReadOnly(true);
    for (ui::DbGrid *g : {DB1, DB2}) {
        g->setMaximumWidth(130);
        addColorTarget(g);
    }
    layout->addWidget(DB1, 1);
    layout->addWidget(DB2, 2);

    auto *terms = new QGroupBox(s("  الفصل  "), column);
    auto *termLayout = new QVBoxLayout(terms);
    TRIM1 = radio("TRIM1", "الأول", terms);
    TRIM2 = radio("TRIM2", "الثاني", terms);
    TRIM3 = radio("TRIM3", "الثالث", terms);
    // Checked before the chooser is connected: a term handler run at this point would reach
    // DBGrid1 and the summary edits, which buildGrades and buildSummary make only later.
    TRIM1->setChecked(true);
    for (QRadioButton *r : {TRIM1, TRIM2, TRIM3})
        termLayout->addWidget(r);
    // The index follows the order of this list, so 0, 1 and 2 stand for terms 1, 2 and 3.
    // Reordering the list would bind the wrong term's fields.
    ui::connectChooser({TRIM1, TRIM2, TRIM3}, [this](int i) {
        i == 0 ? TRIM1Click() : i == 1 ? TRIM2Click() : TRIM3Click();
    }, this);
    layout->addWidget(terms);
    return column;
}

QWidget *TNotes1::buildPupils()
{
    TData1 &d = *Data1;
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);

    auto *top = new QHBoxLayout;
    // The order buttons are created by this call, so KEY1 to KEY3 can be copied only after it. The
    // window's own members are just second pointers to the same widgets.
    QGroupBox *sort = m_pupils->makeOrderBox(column);
    KEY1 = m_pupils->KEY1;
    KEY2 = m_pupils->KEY2;
    KEY3 = m_pupils->KEY3;
    top->addWidget(sort);

    auto *search = new QGroupBox(s("  بحث  "), column);
    auto *searchLayout = new QGridLayout(search);
    // Creates the two boxes and the button that the next lines pick up; the layout here then
    // places them beside their labels.
    m_pupils->makeSearchBoxes(search, "Index4", "Index5", "SpeedButton1");
    Index4 = m_pupils->codeBox;
    Index5 = m_pupils->nameBox;
    SpeedButton1 = m_pupils->searchButton;
    searchLayout->addWidget(new QLabel(s("رمز التلميذ"), search), 0, 0);
    searchLayout->addWidget(Index4, 0, 1);
    searchLayout->addWidget(new QLabel(s("أبجدي"), search), 1, 0);
    searchLayout->addWidget(Index5, 1, 1);
    searchLayout->addWidget(SpeedButton1, 2, 1);
    top->addWidget(search, 1);
    layout->addLayout(top);

    DBGrid2 = new ui::DbGrid(&d.S_Eleves, column);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("Mat"), s("رقم التلميذ"), 60},
                         {s("Ordre"), s("رقم التسجيل"), 70},
                         {s("Nom"), s("اللقب"), 90},
                         {s("Prenom"), s("الإسم"), 90},
                         {s("DateNess"), s("تاريخ الإزدياد"), 75}});
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    DBGrid2->setReadOnly(true);
    m_pupils->followGrid(DBGrid2);
    addColorTarget(DBGrid2);
    layout->addWidget(DBGrid2, 1);

    // G0 to G2 are read after this call for the same reason as the order buttons above.
    layout->addLayout(m_pupils->makeGroupViews(column));
    G0 = m_pupils->G0;
    G1 = m_pupils->G1;
    G2 = m_pupils->G2;

    Photo = new ui::ImageBox(column);
    Photo->setObjectName(s("Photo"));
    Photo->setFixedSize(100, 120);
    Photo->setFrameShape(QFrame::Box);
    layout->addWidget(Photo, 0, Qt::AlignHCenter);
    column->setMaximumWidth(470);
    return column;
}

QWidget *TNotes1::buildGrades()
{
    TData1 &d = *Data1;
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid1 = new ui::DbGrid(&d.S_Note_Lig, panel);
    DBGrid1->setObjectName(s("DBGrid1"));
    // an out-of-range mark abandons the pending changes of its line
    DBGrid1->setRefusalAbandonsRow(true);
    // The position in this list is a contract: the drawing code, the key handling and applyTerm
    // all address columns by number. Columns 0 and 8 keep their field; the other names are empty
    // until applyTerm fills them, for example A2, B2 and C2 in columns 1, 2 and 4 for term 2.
    // Inserting a column means changing all those numbers.
    QList<ui::GridColumn> columns = {
        {s("NomMatiere"), s("المادة"), 150},
        {{}, s("ت.م"), 48},
        {{}, s("فرض1"), 48},
        {{}, s("فرض2"), 48},
        {{}, s("إختبار"), 48},
        {{}, s("المعدل"), 52},
        {{}, s("معا"), 32},
        {{}, s("مxمعا"), 52},
        {s("NomProf"), s("الأستاذ"), 120},
        {{}, s("ملاحظة الأستاذ"), 130},
        {{}, s("م.سنوي"), 52},
        {{}, s("أستدراك"), 52},
    };
    // Set on the columns themselves, so that the subject, the teacher and the figures in 5, 7 and
    // 10 stay closed to typing when setGradesEditable opens the grid.
    for (int c : {0, 5, 7, 8, 10})
        columns[c].readOnly = true;
    DBGrid1->setColumns(columns);
    DBGrid1->onCellClick = [this](int) { DBGrid1CellClick(); };
    // The term is read at each drawing, so the colours follow the term buttons without this
    // function being set again.
    DBGrid1->onDrawColumnCell = [this](const ui::GridCell &cell, ui::CellStyle &style) {
        const int t = term();
        const QString n = QString::number(t);
        // Tells an entered 0 from a mark that is missing: a null value gives false. An exempted
        // line, whose marks are cleared to null, is therefore not coloured by its marks.
        const auto zero = [&](const char *field) {
            const QVariant v = cell.value(s(field) + n);
            return !v.isNull() && v.toDouble() == 0;
        };
        switch (cell.column) {
        case 1:
        case 5:
            if (zero(cell.column == 1 ? "A" : "Mm")) {
                style.foreground = Qt::red;
                style.bold = true;
            }
            break;
        case 2:
        // A zero in the test or the exam is coloured only when an absence marker explains it. For
        // term 2 and column 4, C2 must be 0 and AbsC2 must hold a marker: the justified one gives
        // white on green, the unjustified one white on red. A plain 0 without a marker keeps the
        // normal style, and so does any other marker text.
        case 4: {
            if (!zero(cell.column == 2 ? "B" : "C"))
                break;
            const QString marker =
                cell.value(s("Abs") + n + (cell.column == 2 ? s("B") : s("C"))).toString();
            if (marker == s("غ.م") || marker == s("غ.غ.م")) {
                style.foreground = Qt::white;
                style.background = marker == s("غ.م") ? QColor(0, 128, 0) : QColor(255, 0, 0);
            }
            break;
        }
        default:
            break;
        }
    };
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    // Three keys a row and two exemptions a row, so that a 1280-wide screen holds them all.
    auto *keys = new QGridLayout;
    SCButton3 = button("SCButton3", "غياب مبرر (F3)", panel);
    SCButton4 = button("SCButton4", "غياب غ.مبرر (F4)", panel);
    SCButton5 = button("SCButton5", "إلغاء الغياب (F5)", panel);
    SCButton6 = button("SCButton6", "تحضير المواد F6", panel);
    SCButton8 = button("SCButton8", "إعداد مجالس الأقسام F8", panel);
    SCButton12 = button("SCButton12", "طباعة F12", panel);
    int placed = 0;
    for (QPushButton *b : {SCButton3, SCButton4, SCButton5, SCButton6, SCButton8, SCButton12}) {
        // Row by division, column by remainder: SCButton8, the fifth button, has placed at 4 and
        // lands in row 1, column 1.
        keys->addWidget(b, placed / 3, placed % 3);
        ++placed;
        addColorTarget(b);
    }
    layout->addLayout(keys);
    ProgressBar1 = new ui::Gauge(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(12);
    layout->addWidget(ProgressBar1);
    connect(SCButton3, &QPushButton::clicked, this, ui::guard([this] { Action3Execute(); }, this));
    connect(SCButton4, &QPushButton::clicked, this, ui::guard([this] { Action4Execute(); }, this));
    connect(SCButton5, &QPushButton::clicked, this, ui::guard([this] { Action5Execute(); }, this));
    // This button and the next two name a job instead of calling a handler. runAction looks the
    // job up at the moment of the click, so a job given after the window was made still runs.
    connect(SCButton6, &QPushButton::clicked, this,
            ui::guard([this] { runAction(Action::SubjectPreparation); }, this));
    connect(SCButton8, &QPushButton::clicked, this,
            ui::guard([this] { runAction(Action::CouncilPreparation); }, this));
    connect(SCButton12, &QPushButton::clicked, this,
            ui::guard([this] { runAction(Action::ReportCards); }, this));

    auto *exemptions = new QGridLayout;
    ExemptPupil = button("ExemptPupil", "إعفاء التلميذ من مادة", panel);
    ExemptClass = button("ExemptClass", "  إعفاء القسم من مادة  ", panel);
    ExemptPupilAll = button("ExemptPupilAll", "إعفاء التلميذ من القصل", panel);
    ExemptClassAll = button("ExemptClassAll", "  إعفاء القسم من القصل", panel);
    placed = 0;
    for (QPushButton *b : {ExemptPupil, ExemptClass, ExemptPupilAll, ExemptClassAll}) {
        // Two a row here: ExemptPupilAll has placed at 2 and opens row 1, under ExemptPupil.
        exemptions->addWidget(b, placed / 2, placed % 2);
        ++placed;
        addColorTarget(b);
    }
    layout->addLayout(exemptions);
    connect(ExemptPupil, &QPushButton::clicked, this,
            ui::guard([this] { ExemptPupilSubject(); }, this));
    connect(ExemptClass, &QPushButton::clicked, this,
            ui::guard([this] { ExemptClassSubject(); }, this));
    connect(ExemptPupilAll, &QPushButton::clicked, this,
            ui::guard([this] { ExemptPupilTerm(); }, this));
    connect(ExemptClassAll, &QPushButton::clicked, this,
            ui::guard([this] { ExemptClassTerm(); }, this));
    return panel;
}

// Fields without a term number are named here once and stay bound for the life of the window. The
// remaining edits and the lookups Ijaza and ObsConsProf wait for applyTerm, which adds the number,
// and unbindTerm empties them again.
QWidget *TNotes1::buildSummary()
{
    TData1 &d = *Data1;
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    SCoof = summaryEdit("SCoof", panel);
    Sm = summaryEdit("Sm", panel);
    Smcf = summaryEdit("Smcf", panel);
    Mm = summaryEdit("Mm", panel);
    Annual = summaryEdit("Annual", panel);
    MakeUp = summaryEdit("MakeUp", panel);
    MBef = summaryEdit("MBef", panel);
    MBef->setFieldName(s("M_BEF"));
    MPass = summaryEdit("MPass", panel);
    MPass->setFieldName(s("M_Pass"));
    // Each logical column takes two grid columns, the label and then the widget: pair(0, 1, ...)
    // fills grid columns 2 and 3 of row 0.
    const auto pair = [&](int row, int col, const char *caption, QWidget *w) {
        grid->addWidget(new QLabel(s(caption), panel), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1);
    };
    pair(0, 0, "مجموع المعاملات", SCoof);
    pair(1, 0, "مجموع المعدلات", Sm);
    pair(2, 0, "مجموع المعدل x المعامل", Smcf);
    pair(3, 0, "المعدل الفصلي", Mm);
    pair(0, 1, "المعدل السنوي", Annual);
    pair(1, 1, "م.س بالإستدراك", MakeUp);
    pair(2, 1, "معدل ش.ت.أ", MBef);
    pair(3, 1, "معدل القبول", MPass);

    Ijaza = codeLookup("Ijaza", &d.S_Titres, panel);
    ObsConsProf = codeLookup("ObsConsProf", &d.S_Observ, panel);
    Decision = codeLookup("Decision", &d.S_Decision, panel);
    Decision->setFieldName(s("N_DesConsProf"));
    Lyce = codeLookup("Lyce", &d.S_Lycees, panel);
    Lyce->setFieldName(s("N_Lyce"));
    ChoixFinal = codeLookup("ChoixFinal", &d.S_Oriont, panel);
    ChoixFinal->setFieldName(s("N_ChoixFinal"));
    // The council's choices go below the figures: side by side they need more than a
    // 1280-wide screen.
    pair(4, 0, "الإجازة", Ijaza);
    pair(5, 0, "ملاحظة مج. الأساتذة", ObsConsProf);
    // Besides placing the label, this records it in m_councilLabels. applyTerm greys the labels by
    // index, so the order of the three calls below must stay Decision, Lyce, ChoixFinal.
    const auto council = [&](int row, const char *caption, QWidget *w) {
        auto *label = new QLabel(s(caption), panel);
        m_councilLabels << label;
        grid->addWidget(label, row, 2);
        grid->addWidget(w, row, 3);
    };
    council(4, "قرار مجلس الأساتذة", Decision);
    council(5, "الثانوية الموجه إليها", Lyce);
    council(6, "الجذع المشترك", ChoixFinal);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return panel;
}

// Needs the buttons to exist already, because click() copies the pointer it is given when the key
// is set up.
void TNotes1::buildKeys()
{
    const auto key = [this](const QKeySequence &sequence, std::function<void()> run) {
        auto *shortcut = new QShortcut(sequence, this);
        // Only while the focus is in this window: other children of the main window frame
        // have keys of their own (F2, F4).
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, ui::guard(run, this));
    };
    // Going through the button keeps key and mouse on one path and makes the key obey the button's
    // state: F6, F8 and F12 do nothing while their job has not been given.
    const auto click = [](QPushButton *b) {
        return [b] {
            if (b->isEnabled())
                b->click();
        };
    };
    key(QKeySequence(Qt::Key_F2), click(SpeedButton1));
    key(QKeySequence(Qt::Key_F3), click(SCButton3));
    key(QKeySequence(Qt::Key_F4), click(SCButton4));
    key(QKeySequence(Qt::Key_F5), click(SCButton5));
    key(QKeySequence(Qt::Key_F6), click(SCButton6));
    key(QKeySequence(Qt::Key_F8), click(SCButton8));
    key(QKeySequence(Qt::Key_F12), click(SCButton12));
    // F11 and Ctrl+F7 have no button, so they call their handlers directly.
    key(QKeySequence(Qt::Key_F11), [this] { F11Execute(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_F7), [this] { CtrlF7Execute(); });
}
