// The pupil file: its controls and keys.
#include "pupils/eleve1.h"

#include "data/Data1.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowCancel.h"
#include "pupils/ClassPupils.h"
#include "pupils/FieldPage.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

Televe1 *eleve1 = nullptr;

namespace {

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

// The group is bound to the pupil's record and named after its field. The values, when given,
// follow the order of items, so both lists must change together; an empty list leaves the group's
// own default. One column per item puts the radios on a single row.
ui::DbRadioGroup *choice(const char *field, const char *title, const QStringList &items,
                         const QStringList &values, QWidget *parent)
{
    auto *g = new ui::DbRadioGroup(s(title), items, &Data1->S_Eleves, s(field), parent);
    g->setObjectName(s(field));
    if (!values.isEmpty())
        g->setValues(values);
    g->setColumns(items.size());
    return g;
}

using pupils::texts;

} // namespace

// The order matters. m_pupils comes first because the navigation and pupil columns take their
// controls from it; the pages come before buildKeys, whose shortcuts capture buttons made on them;
// enableActions runs after the builders have filled m_browseOnly and m_editOnly. The tab order is
// relied on elsewhere: buildKeys expects the absences page at 3 and formCreate the data page at 4.
Televe1::Televe1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("eleve1"));
    setWindowTitle(s("ملــــــف التلمـــــــــــــذ"));
    setMdiChild(true);
    m_pupils = new pupils::ClassPupils(this, {[this] { countPupils(); }, true});
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(buildNavigation());
    layout->addWidget(buildPupils(), 1);
    QWidget *sideBar = buildSideBar();
    layout->addWidget(sideBar);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(s("PageControl1"));
    setUpCareer();
    PageControl1->addTab(buildCareerPage(), s("مسار دراسي"));
    PageControl1->addTab(buildHealthPage(), s("الصحــــــة"));
    PageControl1->addTab(buildConductPage(), s("السلـــوك"));
    PageControl1->addTab(buildAbsencesPage(), s("الغيــــــاب"));
    PageControl1->addTab(buildDataPage(), s("البيانات"));
    // The data page's photo and keys stand under the page buttons, where the page bar leaves
    // room, shown with the data page only: beside the boxes they would narrow them past reading.
    if (auto *keys = findChild<QWidget *>(s("DataKeys"))) {
        // Position 5 lies just after the five page buttons, at 0 to 4, and before the stretch.
        // Inserting moves the keys out of the data page, so leaving that page no longer hides
        // them; the connection below does it.
        static_cast<QVBoxLayout *>(sideBar->layout())->insertWidget(5, keys);
        // The data page is recognised as the last tab, so a page added after it would show the
        // keys in the wrong place.
        connect(PageControl1, &QTabWidget::currentChanged, keys,
                [this, keys](int page) { keys->setVisible(page == PageControl1->count() - 1); });
    }
    layout->addWidget(PageControl1, 5);
    buildKeys();
    formCreate();
    enableActions(true);
    resize(1240, 720);
}

Televe1::~Televe1()
{
    // The global pointer is left alone if it already refers to another window; otherwise it is
    // cleared so that it does not outlive the object.
    if (eleve1 == this)
        eleve1 = nullptr;
}

// Builds the left column: two read-only pickers over the levels and classes, the sort order box
// and the print buttons. The order box comes from m_pupils, and KEY1 to KEY3 are copied only after
// makeOrderBox has run.
QWidget *Televe1::buildNavigation()
{
    TData1 &d = *Data1;
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    DB1 = new ui::DbGrid(&d.S_Divs, column);
    DB1->setObjectName(s("DB1"));
    DB1->setColumns({{s("Label"), s("المستوى"), 100}});
    DB1->setMaximumWidth(120);
    DB1->setOptions(DB1->options() | ui::DbGrid::RowSelect);
    DB1->setReadOnly(true);
    DB2 = new ui::DbGrid(&d.S_classes, column);
    DB2->setObjectName(s("DB2"));
    DB2->setColumns({{s("Class"), s("القسم"), 100}});
    DB2->setMaximumWidth(120);
    DB2->setOptions(DB2->options() | ui::DbGrid::RowSelect);
    DB2->setReadOnly(true);
    layout->addWidget(DB1, 1);
    layout->addWidget(DB2, 2);

    layout->addWidget(m_pupils->makeOrderBox(column));
    KEY1 = m_pupils->KEY1;
    KEY2 = m_pupils->KEY2;
    KEY3 = m_pupils->KEY3;

    b4 = button("b4", "قائمة التلاميذ", column);
    b5 = button("b5", "شهادة مدرسية", column);
    b6 = button("b6", "بطاقة التلميذ", column);
    b7 = button("b7", "إستدعاء", column);
    // Paired by index with printButtons below: b4 prints the class list, b7 the summons. The two
    // arrays must keep the same order.
    const Action prints[] = {Action::ClassList, Action::Certificate, Action::Card,
                             Action::Summons};
    QPushButton *printButtons[] = {b4, b5, b6, b7};
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(printButtons[i]);
        addColorTarget(printButtons[i]);
        // Copied on each turn so that the connection keeps its own action after the loop and the
        // array are gone.
        const Action print = prints[i];
        connect(printButtons[i], &QPushButton::clicked, this,
                ui::guard([this, print] { runAction(print); }, this));
    }
    addColorTarget(DB1);
    addColorTarget(DB2);
    // b7 is not in this list, unlike the other three print buttons.
    m_browseOnly << DB1 << DB2 << b4 << b5 << b6;
    return column;
}

QWidget *Televe1::buildPupils()
{
    TData1 &d = *Data1;
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    auto *search = new QGroupBox(s("  بحث  "), column);
    auto *searchLayout = new QGridLayout(search);
    // Creates the controls whose pointers the next lines copy, so it has to come before them and
    // before the layout that places them.
    m_pupils->makeSearchBoxes(search, "Edit1", "Edit2", "BitBtn1");
    Edit1 = m_pupils->codeBox;
    Edit2 = m_pupils->nameBox;
    BitBtn1 = m_pupils->searchButton;
    TOTALlabel = new QLabel(search);
    TOTALlabel->setObjectName(s("TOTALlabel"));
    searchLayout->addWidget(new QLabel(s("رمز التلميذ"), search), 0, 0);
    searchLayout->addWidget(Edit1, 0, 1);
    searchLayout->addWidget(new QLabel(s("أبجدي"), search), 1, 0);
    searchLayout->addWidget(Edit2, 1, 1);
    searchLayout->addWidget(BitBtn1, 0, 2);
    searchLayout->addWidget(new QLabel(s("المجموع"), search), 1, 2);
    searchLayout->addWidget(TOTALlabel, 1, 3);
    layout->addWidget(search);

    DBGrid1 = new ui::DbGrid(&d.S_Eleves, column);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Mat"), s("رمز التلميذ"), 70},
                         {s("Ordre"), s("رقم التسجيل"), 50},
                         {s("Nom"), s("اللقب"), 100},
                         {s("Prenom"), s("الإسم"), 100}});
    // The code and the names in sight; the rest scrolls.
    DBGrid1->setMinimumWidth(220);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    m_pupils->followGrid(DBGrid1);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    // As with the search boxes, m_pupils makes these controls, and G0 to G2 are copied from it
    // afterwards.
    layout->addLayout(m_pupils->makeGroupViews(column));
    G0 = m_pupils->G0;
    G1 = m_pupils->G1;
    G2 = m_pupils->G2;
    m_browseOnly << DBGrid1;
    column->setMaximumWidth(270);
    return column;
}

QWidget *Televe1::buildSideBar()
{
    auto *bar = new QWidget(this);
    auto *layout = new QVBoxLayout(bar);
    // Creates one page button, stores it through the reference and connects it to the given member
    // function. The shared group index ties the five buttons together, so that one at a time shows
    // as the current page.
    const auto side = [&](ui::SpeedButton *&b, const char *name, const char *caption,
                          void (Televe1::*handler)()) {
        b = new ui::SpeedButton(s(caption), bar);
        b->setObjectName(s(name));
        b->setGroupIndex(1);
        // Tall enough to read as the page bar, low enough that the data page's photo and keys
        // stand under it on a laptop under a taskbar.
        b->setMinimumHeight(40);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(b, &ui::SpeedButton::clicked, this, ui::guard([this, handler] {
                    (this->*handler)();
                }, this));
        layout->addWidget(b);
    };
    side(Button1, "Button1", "البيانات", &Televe1::Button1Click);
    side(sb15, "sb15", "مسار دراسي", &Televe1::sb15Click);
    side(sb13, "sb13", "الصحــــــة", &Televe1::sb13Click);
    side(SCSpeedButton1, "SCSpeedButton1", "السلـــوك", &Televe1::SCSpeedButton1Click);
    side(SCSpeedButton2, "SCSpeedButton2", "الغيابات", &Televe1::SCSpeedButton2Click);
    layout->addStretch(1);
    // Matches the data page that formCreate opens.
    Button1->setDown(true);
    return bar;
}

// Fills a scrolling grid with the pupil's fields, bound to S_Eleves, then builds a separate block
// of photo and keys that the constructor moves to the side bar. Controls are created with page as
// parent, but adding them to a layout hands them to the widget that layout serves, boxes or keys.
QWidget *Televe1::buildDataPage()
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Eleves;
    auto *page = new QWidget(this);
    page->setObjectName(s("TabSheet5"));
    // The boxes are more than a 1280 x 800 or 1366 x 768 screen can hold beside the lists (25
    // rows in two columns, or some 1,100 points across in three): only they scroll, and only
    // their last rows.
    auto *layout = new QHBoxLayout(page);
    auto *boxes = new QWidget;
    boxes->setObjectName(s("DataBoxes"));
    auto *grid = new QGridLayout(boxes);
    grid->setVerticalSpacing(1);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(page);
    scroll->setObjectName(s("DataScroll"));
    scroll->setWidget(boxes);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(scroll, 1);
    int row = 0;
    int col = 0;
    // Two columns of caption and control, filled row by row.
    constexpr int columns = 2;
    // Grid columns 1 and 3 hold the controls and share the spare width; the captions in 0 and 2
    // keep their natural size.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c * 2 + 1, 1);
    // Each logical column is two grid columns, caption then control, so logical column 1 starts at
    // grid column 2. A span of 2 covers 2 * 2 - 1 = 3 grid columns. A control too wide for what is
    // left of a row starts the next one: AnnNess takes the left half of row 6, so Lieuness with
    // span 2 goes to row 7 and the right half of row 6 stays empty.
    const auto put = [&](const char *caption, QWidget *w, int span = 1) {
        if (col + span > columns) {
            ++row;
            col = 0;
        }
        if (caption)
            grid->addWidget(new QLabel(s(caption), page), row, col * 2);
        grid->addWidget(w, row, col * 2 + 1, 1, span * 2 - 1);
        col += span;
        if (col >= columns) {
            ++row;
            col = 0;
        }
    };
    const auto edit = [&](const char *field) {
        auto *e = new ui::DbEdit(src, s(field), page);
        e->setObjectName(s(field));
        return e;
    };
    // The pupil's field holds a value of the list's key column, while the shown column is what the
    // user reads.
    const auto lookup = [&](const char *field, db::DataSource *list, const char *key,
                            const char *shown) {
        auto *c = new ui::DbLookupComboBox(page);
        c->setObjectName(s(field));
        c->setDataSource(src);
        c->setFieldName(s(field));
        c->setListSource(list);
        c->setKeyField(s(key));
        c->setListField(s(shown));
        return c;
    };
    // A radio group's title goes where a box's caption does, its radios in one flat row.
    const auto full = [&](ui::DbRadioGroup *g) {
        const QString title = g->title();
        pupils::flatten(*g);
        grid->addWidget(new QLabel(title, page), row, col * 2);
        put(nullptr, g);
    };

    put("الرمز :", edit("Mat"));
    put("رقم التسجيل :", edit("Ordre"));
    put("السنة :", lookup("Niv", &d.S_Divs2, "Niv", "Label"));
    NumClass = lookup("NumClass", &d.S_Classes2, "NumClass", "Class");
    put("القسم:", NumClass);
    Nom = edit("Nom");
    put("اللقب :", Nom);
    put("الإسم :", edit("Prenom"));
    put("Nom", edit("NomFr"));
    put("Prenom", edit("PrenomFr"));
    full(choice("Sex", "  الجنس  ", texts({"ذكر", "أنثى"}), {}, page));
    full(choice("Natio", "  الجنسية  ", texts({"جزائرية", "أجنبية"}), {}, page));
    full(choice("Ness", "الإزدياد", texts({"تاريخ", "حكم"}), texts({"D", "G"}), page));
    Dtness = new ui::DbDateEdit(src, s("Dtness"), page);
    Dtness->setObjectName(s("Dtness"));
    put("تاريخ الإزدياد :", Dtness);
    AnnNess = edit("AnnNess");
    put("السنة :", AnnNess);
    put("مكان الإزدياد :", edit("Lieuness"), 2);
    put("الولاية :", lookup("Wilaya", &d.S_Wilayas, "Code", "Label"));
    {
        auto *previous = new QWidget(page);
        auto *row2 = new QHBoxLayout(previous);
        row2->setContentsMargins(0, 0, 0, 0);
        // Read-only, so the previous school is changed through SpeedButton3 and its F4 key rather
        // than by typing.
        auto *name = new ui::DbEdit(src, s("NomDernierEts"), previous);
        name->setObjectName(s("NomDernierEts"));
        name->setReadOnly(true);
        SpeedButton3 = button("SpeedButton3", "F4", previous);
        row2->addWidget(name, 1);
        row2->addWidget(SpeedButton3);
        connect(SpeedButton3, &QPushButton::clicked, this,
                ui::guard([this] { SpeedButton3Click(); }, this));
        put("المؤسسة السابقة :", previous);
    }
    put("النظام الدراسي :", lookup("Sys", &d.S_Status, "Num", "Label"));
    put("إسم الأب :", edit("Pere"));
    put("لقب وإسم الأم :", edit("Mere"));
    put("الهاتف :", edit("Tel"));
    put("المهنة :", edit("FoncPere"));
    put("الولي :", edit("Resp"));
    full(choice("PrisEnCharge", "  الولي الشرعي  ", texts({"الأب", "الأم", "آخر"}), {}, page));
    full(choice("Andicap", "  معوق ؟  ", texts({"نعم", "لا"}), {}, page));
    {
        // The empty first entry lets the kind of handicap stay blank.
        auto *type = new ui::DbComboBox(texts({"", "مكفوف", "م حركيا"}), src, s("TypeAndicap"),
                                        page);
        type->setObjectName(s("TypeAndicap"));
        put("نوع الإعاقة", type);
    }
    full(choice("Pauvre", "   معوز ؟  ", texts({"نعم", "لا"}), {}, page));
    Pauv_cat = lookup("Pauv_cat", &d.S_Pauvre, "Num", "Label");
    put("الفئة :", Pauv_cat);
    full(choice("Malade", "  مريض ؟  ", texts({"نعم", "لا"}), {}, page));
    put("نوع المرض", edit("TypeMalade"));
    // The third value is shorter than its caption: the caption is for display, the value for the
    // record. Changing a value would part it from the rows already stored.
    full(choice("Bourse", "  مستفيد من المنحة الدراسة  ؟  ",
                texts({"لا", "عادية", "إستثنائية"}), texts({"لا", "عادية", "إستثن"}), page));
    {
        auto *rate = edit("TauxBourse");
        // Disabled, so the rate can be read here but not typed.
        rate->setEnabled(false);
        put("النسبة :", rate);
    }
    full(choice("VieParents", "  هل هو يتيم ؟    ", texts({"لا", "الأب", "الأم", "الوالدين"}),
                texts({"لا", "الأب", "الأم", "أب+أم"}), page));
    full(choice("FilsEnseg", " إبن موظف للتربية ", texts({"نعم", "لا"}), {}, page));
    full(choice("Redoublant", "  هل أعاد السنة  ", texts({"نعم", "لا"}), {}, page));
    put("القسم المعاد", edit("ReClass"));
    full(choice("Disponse", "معفي من الرياضة ", texts({"نعم", "لا"}), {}, page));
    {
        auto *entry = new ui::DbDateEdit(src, s("DateEntree"), page);
        entry->setObjectName(s("DateEntree"));
        put("تاريخ الدخول :", entry);
    }
    put("رقم الملف ش.ت.م :", edit("NumDosBEF"));
    put("معدل القبول في س.1م :", edit("Madm7"));
    put("  العنوان :  ", edit("Adresse"), 2);
    put("عدد الإخوة ذكور :", edit("FrereMas"));
    put("إناث :", edit("FrereFim"));
    put("الرتبة :", edit("Classement"));
    put("رقم التعريف الوطني :", edit("n_secur"));
    full(choice("Groupe", "  الفوج", texts({"فوج (أ)", "فوج (ب)"}), texts({"1", "2"}), page));

    // The constructor finds this block by the name DataKeys; under another name it would not be
    // moved to the side bar and would have no place in the page's layout.
    auto *keys = new QWidget(page);
    keys->setObjectName(s("DataKeys"));
    auto *bottom = new QVBoxLayout(keys);
    bottom->setContentsMargins(0, 0, 0, 0);
    Photo = new ui::ImageBox(page);
    Photo->setObjectName(s("Photo"));
    Photo->setFixedSize(110, 130);
    Photo->setFrameShape(QFrame::Box);
    bottom->addWidget(Photo);
    Btn6 = button("Btn6", "جديد  Ins", page);
    Btn4 = button("Btn4", "تسجيل Entree", page);
    Btn5 = button("Btn5", "إلغاء F10", page);
    B3 = button("B3", "حذف Ctrl+Sup", page);
    for (QPushButton *b : {Btn6, Btn4, Btn5, B3}) {
        bottom->addWidget(b);
        addColorTarget(b);
    }
    bottom->addStretch(1);
    // Groupe is alone in row 24, so row is still 24 here and the stretch falls on the empty row
    // 25, which keeps the boxes at the top. Had the last row been full, row would already be one
    // past it, and row + 1 would still be empty.
    grid->setRowStretch(row + 1, 1);
    connect(Btn6, &QPushButton::clicked, this, ui::guard([this] { btn6Click(); }, this));
    connect(Btn4, &QPushButton::clicked, this, ui::guard([this] { btn4Click(); }, this));
    connect(Btn5, &QPushButton::clicked, this, ui::guard([this] { btn5Click(); }, this));
    ui::setRowCancel(Btn5, Data1->eleves);
    connect(B3, &QPushButton::clicked, this, ui::guard([this] { B3Click(); }, this));
    // New and delete belong to browsing, record and cancel to an edit under way; a button added to
    // the page has to join the list that suits it.
    m_browseOnly << Btn6 << B3;
    m_editOnly << Btn4 << Btn5;
    // "تسجيل Entree": Enter records the pupil, wherever the focus is on the page.
    setDefaultButton(Btn4);
    // No edit is under way at the start, so there is nothing to record or cancel.
    Btn4->setEnabled(false);
    Btn5->setEnabled(false);
    return page;
}

// Each shortcut clicks its button, so a key and a mouse click run the same handler. A hidden but
// enabled button still answers, so F10 also works on the pages where the data keys are not
// visible.
void Televe1::buildKeys()
{
    const auto key = [this](const QKeySequence &sequence, QPushButton *target) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [target] {
            if (target->isEnabled())
                target->click();
        });
    };
    {
        // Ins: a new absence on the absences page, a new pupil elsewhere.
        auto *insert = new QShortcut(QKeySequence(Qt::Key_Insert), this);
        insert->setContext(Qt::WindowShortcut);
        connect(insert, &QShortcut::activated, this, [this] {
            // Chosen at each key press, because the page changes while the shortcut stays; 3 is
            // the absences page's place in the constructor's addTab order.
            QPushButton *target = PageControl1->currentIndex() == 3 ? SCButton5 : Btn6;
            if (target->isEnabled())
                target->click();
        });
    }
    key(QKeySequence(Qt::CTRL | Qt::Key_S), Btn4);
    key(QKeySequence(Qt::Key_F10), Btn5);
    key(QKeySequence(Qt::CTRL | Qt::Key_Delete), B3);
    key(QKeySequence(Qt::Key_F2), BitBtn1);
    key(QKeySequence(Qt::Key_F4), SpeedButton3);
}

void Televe1::formCreate()
{
    // Only the side bar switches the pages.
    ui::hideTabs(PageControl1);
    // The career page, added first, is current until here, so the move from 0 to 4 emits
    // currentChanged and the constructor's connection sets the data keys visible.
    PageControl1->setCurrentIndex(4);
    hourCaptions();
}
