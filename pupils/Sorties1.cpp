// The departures window: the register, the exit data, the pupil's pages and documents.
#include "pupils/Sorties1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/OwnSave.h"
#include "pupils/FieldPage.h"
#include "pupils/Movements.h"
#include "shell/Main1_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

// The window that setPrint() and setCareerPage() inform of a late registration, or null. The
// destructor clears it.
TSorties1 *Sorties1 = nullptr;

using pupils::FieldPage;
using pupils::texts;
using pupils::yesNo;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The document handlers, shared by all windows of this class. As a static inside a function, the
// map is created on first use, so a registration made during program start finds it ready.
QMap<TSorties1::Print, std::function<void(TSorties1 &)>> &prints()
{
    static QMap<TSorties1::Print, std::function<void(TSorties1 &)>> map;
    return map;
}

// The one registered career page, kept in the same way as the print handlers. Until
// setCareerPage() is called it is a default-made value, and placeCareerPage() leaves the blank tab
// in place when it has no make function.
TSorties1::CareerPage &careerPage()
{
    static TSorties1::CareerPage page;
    return page;
}

// One document button: the print it starts, its object name and its caption. The row's position in
// the table matters, because enablePrints() pairs row i with printButtons[i].
struct PrintButton
{
    TSorties1::Print print;
    const char *name;
    const char *caption;
};

// The register page's documents, in their order; the final deletion and the reintegration
// stand between the transfer card and the certificate.
const PrintButton printButtonTable[] = {
    {TSorties1::Print::TransferList, "Btn1", "قائمة التحويلات"},
    {TSorties1::Print::StrikeOffNotice, "Btn2", "إعلان عن شطب"},
    {TSorties1::Print::TransferCertificate, "Btn3", "شهادة الإنتقال"},
    {TSorties1::Print::ExitDocument, "Btn4", "وثيقة الخروج"},
    {TSorties1::Print::TransferCard, "Btn5", "بطاقة التحويل"},
    {TSorties1::Print::SchoolCertificate, "Btn8", "شهادة مدرسية"},
};

bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

} // namespace

// Builds the tabs on one side and the register column on the other, over the Sorties description
// handed to MoveWindow. Hooks and button states come last because they touch widgets from several
// of the build methods.
TSorties1::TSorties1(QWidget *parent)
    : MoveWindow({Data1->Sorties, Data1->S_Sorties, "Sorties", "DateSortie", "NumSortie", "NL",
                  "NewEts", true},
                 parent)
{
    setObjectName(s("Sorties1"));
    setWindowTitle(s("خروج التلميذ بعد 01 أكتوبر"));
    setMdiChild(true);
    auto *layout = new QHBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(s("PageControl1"));
    // A blank tab holds the place of the career page, which may be registered later. Its index is
    // kept so that placeCareerPage() can swap the page in at the same position.
    m_careerIndex = PageControl1->addTab(new QWidget(PageControl1), s("المسار المدرسي"));
    PageControl1->addTab(buildHealthPage(), s("الصحــة"));
    PageControl1->addTab(buildConductPage(), s("السلوك"));
    PageControl1->addTab(buildAbsencesPage(), s("الغيابات"));
    PageControl1->addTab(buildDataPage(), s("البيـــــانــــــــــــــات"));
    PageControl1->addTab(buildRegisterPage(), s("قائمــة التلاميــــذ"));
    placeCareerPage();
    layout->addWidget(PageControl1, 3);
    layout->addWidget(buildRegister(), 2);
    // Connected after the tabs are in place. Adding the first tab changes the current index, and
    // PageControl1Change() would then close and reopen the pupil's tables while the window is half
    // built.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            ui::guard([this] { PageControl1Change(); }, this));

    showWholeRegister();
    TData1 &d = *Data1;
    showCount();
    hookDataModule();
    // Needs the register, data and absences pages, since it sets buttons of all three.
    enablePrints(true);
    S_SanteStateChange(d.S_Sante);
    resize(1260, 700);
}

TSorties1::~TSorties1()
{
    // If another window has been put in the global since, that one stays registered.
    if (Sorties1 == this)
        Sorties1 = nullptr;
}

// Registers the handler of one document, replacing an earlier one. An empty function withdraws the
// document, for hasPrint() then answers false.
void TSorties1::setPrint(Print print, std::function<void(TSorties1 &)> run)
{
    prints()[print] = std::move(run);
    // An open window updates its buttons at once. Without a data module nothing can be in edit, so
    // the register counts as browsed.
    if (Sorties1)
        Sorties1->enablePrints(!Data1 || !editing(Data1->Sorties));
}

bool TSorties1::hasPrint(Print print)
{
    // value() returns an empty function for a print never registered, and unlike operator[] it
    // adds no entry to the map.
    return bool(prints().value(print));
}

// An open window takes the page at once and a later one takes it in its constructor. A window that
// already has its career page keeps it, but PageControl1Change() reads the new callbacks from then
// on.
void TSorties1::setCareerPage(CareerPage page)
{
    careerPage() = std::move(page);
    if (Sorties1)
        Sorties1->placeCareerPage();
}

// Replaces the blank tab with the registered page, once per window. It does nothing while no page
// can be made, so it may be called at any time after the tab exists.
void TSorties1::placeCareerPage()
{
    const CareerPage &given = careerPage();
    if (!given.make || m_careerPage)
        return;
    m_careerPage = given.make(*this, PageControl1);
    // Has to be read before the tab is removed, because the removal changes the current index.
    const bool current = PageControl1->currentIndex() == m_careerIndex;
    QWidget *placeholder = PageControl1->widget(m_careerIndex);
    // Taking out the current tab and putting another in moves the current index, and each move
    // would run PageControl1Change(). With the signals blocked the swap goes unnoticed.
    PageControl1->blockSignals(true);
    PageControl1->removeTab(m_careerIndex);
    // The same index is used again, so m_careerIndex stays valid. With the career tab current at
    // 0, the removal makes its neighbour current at 0, the insertion pushes that one to 1, and
    // setCurrentIndex(0) returns to the career page.
    PageControl1->insertTab(m_careerIndex, m_careerPage, s("المسار المدرسي"));
    if (current)
        PageControl1->setCurrentIndex(m_careerIndex);
    PageControl1->blockSignals(false);
    // removeTab() takes the page out of the tabs without deleting it, so the blank widget is
    // deleted here.
    delete placeholder;
}

// Builds the column that stays visible beside all the tabs: the period views, the list of
// departures and the edit buttons. The row selected in this list is the one the tabs show.
QWidget *TSorties1::buildRegister()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    addPeriodViews(column, layout);

    DBGrid1 = new ui::DbGrid(&Data1->S_Sorties, column);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("NumSortie"), s("الرقم"), 45},
                         {s("Mat"), s("رمز التلميذ"), 65},
                         {s("Nom"), s("اللقب"), 90},
                         {s("Prenom"), s("الإسم"), 90},
                         {s("Class"), s("القسم"), 55},
                         {s("tp"), s("النوع"), 45},
                         {s("Valid"), s("نهائي"), 40}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    Data1->Sorties.field(s("Valid")).displayValues = s("نعم;لا");

    auto *buttons = new QHBoxLayout;
    // Must come before the loop below, which narrows the buttons this call creates.
    addEditButtons(column, buttons, "تسجيل Entr)", "إلغاء (Esc)");
    // Narrower than a button's usual least width, so that the list leaves the fields room.
    for (QPushButton *b : {NewBtn, EditBtn, DeleteBtn, PostBtn, CancelBtn})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 6);
    layout->addLayout(buttons);
    return column;
}

// Builds the exit data form and, under it, the rows of document buttons. It also creates
// NumSortie, PupilPicker, FinalBtn and printButtons, which the state handlers use later.
QWidget *TSorties1::buildRegisterPage()
{
    TData1 &d = *Data1;
    auto *page = new QWidget(this);
    page->setObjectName(s("TabRegister"));
    // The documents go in rows below the boxes: beside them they leave the boxes too little
    // room on a 1280-wide screen.
    auto *layout = new QVBoxLayout(page);
    auto *docs = new QGridLayout;
    int placed = 0;
    const auto addDoc = [&](QPushButton *b) {
        // Four buttons to a row: number 3 goes to row 0, column 3, and number 4 to row 1, column
        // 0. The six documents and the two extra buttons fill two rows.
        docs->addWidget(b, placed / 4, placed % 4);
        ++placed;
    };
    for (const PrintButton &entry : printButtonTable) {
        auto *b = new QPushButton(s(entry.caption), page);
        b->setObjectName(s(entry.name));
        addColorTarget(b);
        // Appended in table order, which enablePrints() relies on. FinalBtn and ReintegrateBtn
        // stay out of this list because they have no entry in the table.
        printButtons << b;
        const Print print = entry.print;
        connect(b, &QPushButton::clicked, this, ui::guard([this, print] { runPrint(print); }, this));
        // The two extra buttons are placed just before the school certificate, so they take
        // positions 5 and 6 and the certificate takes 7.
        if (print == Print::SchoolCertificate) {
            FinalBtn = new QPushButton(s("الحـــذف النهائي"), page);
            FinalBtn->setObjectName(s("Btn6"));
            ReintegrateBtn = new QPushButton(s("إعادة الإدماج "), page);
            ReintegrateBtn->setObjectName(s("Btn7"));
            for (QPushButton *f : {FinalBtn, ReintegrateBtn}) {
                addColorTarget(f);
                addDoc(f);
            }
            connect(FinalBtn, &QPushButton::clicked, this,
                    ui::guard([this] { FinalDeleteClick(); }, this));
            connect(ReintegrateBtn, &QPushButton::clicked, this,
                    ui::guard([this] { ReintegrateClick(); }, this));
        }
        addDoc(b);
    }

    auto *fields = new QWidget(page);
    // Three columns of boxes: two would run past a 768-high screen.
    FieldPage f(fields, &d.S_Sorties, 3);
    auto *mat = f.edit("رمز التلميذ", "Mat");
    // The code comes from the pupil picker beside it, which copies the whole pupil; typing a code
    // here would leave the other fields on someone else.
    mat->setFieldReadOnly(true);
    PupilPicker = new QPushButton(s("..."), fields);
    PupilPicker->setObjectName(s("PupilPicker"));
    PupilPicker->setMaximumWidth(36);
    f.beside(PupilPicker);
    f.edit("رقم التسجيل", "Ordre")->setFieldReadOnly(true);
    f.edit("القسم", "Class")->setFieldReadOnly(true);
    f.edit("اللقب", "Nom");
    f.edit("الإسم", "Prenom");
    f.radios("Sex", "  الجنس  ", texts({"ذكر", "أنثى"}));
    f.radios("Ness", "الإزدياد", texts({"تاريخ", "حكم"}), texts({"D", "G"}));
    f.date("تاريخ الإزدياد", "Dtness");
    f.edit("السنة", "AnnNess");
    f.edit("مكان الإزدياد", "Lieuness", 2);
    // The values 0 and 1 go with the two captions in order. NewClick() writes its kind into this
    // same field, so the two must keep the same numbering.
    f.radios("Sys0", "  نوع التحويل  ", texts({"تحويل خارجي", "تغيير النظام"}),
             texts({"0", "1"}));
    f.wrap();
    // Sys2 holds the regime the pupil leaves, filled by copyPupil() from his Sys; the Sys box
    // below is for the new one.
    f.lookup("النظام السابق :", "Sys2", &d.S_Status, "Num", "Label");
    f.lookup("النظام الجديد :", "Sys", &d.S_Status, "Num", "Label");
    f.edit("المؤسسة الموجه إليها", "NomNewEts")->setFieldReadOnly(true);
    SchoolPicker = new QPushButton(s("..."), fields);
    SchoolPicker->setObjectName(s("SchoolPicker"));
    SchoolPicker->setMaximumWidth(36);
    f.beside(SchoolPicker);
    f.edit("سبب التحويل", "ObsSortie", 2);
    f.edit("رأي المدير", "AvisSortie", 2);
    f.date("تاريخ الإعلان", "DateSortie");
    f.date("تاريخ الخروج", "DateAnonce");
    // The box is kept because NewClick() hands it to insertNumbered() and S_SortiesStateChange()
    // passes it to lockNumber().
    NumSortie = f.edit("رقم الخروج", "NumSortie");
    f.wrap();
    f.combo("السلوك :", "Dicip", texts({"سيئ", "مقبول", "حسن", "جيد"}));
    f.combo("النتائج المدرسية :", "Result",
            texts({"ضعيف جدا", "ضعيف", "دون المتوسط", "متوسط", "فوق المتوسط", "حسن", "جيد",
                   "جيد جدا", "ممتاز"}));
    f.combo("آخر قرار لمجلس القسم :", "FoncFils",
            texts({"ينتقل إلى المستوى الأعلى", "يعيد السنة"}));
    f.wrap();
    f.edit("ملاحظة المصالح الإقتصادية", "ObsEco", 2);
    f.stretch();
    layout->addWidget(fields, 1);
    layout->addLayout(docs);
    connect(PupilPicker, &QPushButton::clicked, this,
            ui::guard([this] { PupilPickerClick(); }, this));
    connect(SchoolPicker, &QPushButton::clicked, this,
            ui::guard([this] { SchoolPickerClick(); }, this));
    return page;
}

// Builds the pupil and family sub-pages over the departure itself, not over the pupil file. What
// is changed here alters the copy held by the register and is stored with the departure.
QWidget *TSorties1::buildDataPage()
{
    TData1 &d = *Data1;
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(s("PageControl2"));

    auto *pupil = new QWidget(tabs);
    FieldPage p(pupil, &d.S_Sorties);
    p.edit("اللقب", "Nom");
    p.edit("الإسم", "Prenom");
    p.edit("Nom", "NomFr");
    p.edit("Prenom", "PrenomFr");
    p.radios("Sex", "  الجنس  ", texts({"ذكر", "أنثى"}));
    p.radios("Natio", "  الجنسية  ", texts({"جزائرية", "أجنبية"}));
    p.lookup("النظام", "Sys", &d.S_Status, "Num", "Label");
    p.radios("Ness", "الإزدياد", texts({"تاريخ", "حكم"}), texts({"D", "G"}));
    p.date("تاريخ الإزدياد :", "Dtness");
    p.edit("مكان الإزدياد :", "Lieuness");
    p.edit("السنة :", "AnnNess");
    p.wrap();
    p.radios("Malade", " مريض ", yesNo());
    p.edit("نوع المرض", "TypeMalade");
    p.wrap();
    p.radios("Andicap", " معوق ", yesNo());
    p.combo("نوع الإعاقة", "TypeAndicap", {QString(), s("مكفوف"), s("م حركيا")});
    p.wrap();
    p.radios("Bourse", " المنحة ", yesNo());
    p.combo(" نوع المنحة ", "TypeBourse", texts({"عادية", "ربيب الأمة", "ولائية"}))
        ->setEnabled(false);
    p.edit(" النسبة ", "TauxBourse")->setEnabled(false);
    p.wrap();
    p.date("تاريخ الدخول", "DateEntree");
    p.edit("ملاحظة الدخول", "ObsEntree");
    p.edit("معدل القبول في السنة 1م :", "Madm7");
    p.wrap();
    p.radios("Redoublant", "  هل أعاد السنة  ", yesNo());
    p.wrap();
    p.radios("Disponse", "معفي من الرياضة ", yesNo());
    p.edit("السبب", "Disp");
    p.edit("القسم المعاد", "ReClass");
    p.edit("رمز التلميذ", "Mat")->setFieldReadOnly(true);
    p.edit("رقم التسجيل", "Ordre");
    // As the departure keeps its own copy of level and class, these lists use the second pair of
    // sources, S_Divs2 and S_Classes2.
    p.lookup("السنة", "Niv", &d.S_Divs2, "Niv", "Label");
    p.lookup("القسم", "NumClass", &d.S_Classes2, "NumClass", "Class");
    PreviewBtn = new QPushButton(s("معاينة"), pupil);
    PreviewBtn->setObjectName(s("PreviewBtn"));
    addColorTarget(PreviewBtn);
    p.put(nullptr, PreviewBtn);
    p.stretch();
    // The preview button asks for the card of term 1; printTermCard() passes the term on through
    // m_term.
    connect(PreviewBtn, &QPushButton::clicked, this,
            ui::guard([this] { printTermCard(1); }, this));

    auto *family = new QWidget(tabs);
    FieldPage f(family, &d.S_Sorties);
    f.edit("إسم الأب", "Pere");
    f.edit("مهنة الأب", "FoncPere");
    f.edit("لقب وإسم الأم", "Mere");
    f.edit("مهنة الأم", "FoncMere");
    f.wrap();
    f.radios("FilsEnseg", " إبن معلم ", yesNo());
    f.edit("الولي", "Resp");
    f.edit("العنوان", "Adresse", 2);
    f.edit("الهاتف", "Tel");
    f.wrap();
    f.radios("Pauvre", "  معوز  ", yesNo());
    f.lookup("الفئة :", "Pauv_cat", &d.S_Pauvre, "Num", "Label");
    f.wrap();
    f.radios("VieParents", "  يتيم  ", yesNo());
    f.radios("PrisEnCharge", "  تحت كفالة  ", texts({"الأب", "الأم", "الوالدين"}))
        ->setEnabled(false);
    f.stretch();

    auto *scroll = new QScrollArea(tabs);
    scroll->setWidget(pupil);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    tabs->addTab(scroll, s("معـلومات عن التلميـذ  F8"));
    tabs->addTab(family, s("معلومات عن الأسـرة F8"));
    return tabs;
}

// The health text is a row of Sante, a table apart from the departure. It therefore has its own
// store and cancel buttons, driven by S_SanteStateChange().
QWidget *TSorties1::buildHealthPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    Sante = new ui::DbMemo(&Data1->S_Sante, s("Sante"), page);
    Sante->setObjectName(s("Sante"));
    layout->addWidget(Sante, 1);
    auto *buttons = new QHBoxLayout;
    HealthPost = new QPushButton(s("    تسجيـــل    "), page);
    HealthPost->setObjectName(s("HealthPost"));
    HealthCancel = new QPushButton(s("   إلــغــــــاء   "), page);
    HealthCancel->setObjectName(s("HealthCancel"));
    for (QPushButton *b : {HealthPost, HealthCancel}) {
        addColorTarget(b);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(HealthPost, &QPushButton::clicked, this,
            ui::guard([this] { HealthPostClick(); }, this));
    connect(HealthCancel, &QPushButton::clicked, this,
            ui::guard([this] { HealthCancelClick(); }, this));
    return page;
}

QWidget *TSorties1::buildConductPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // Unlike the window's other grids, this one is not set read-only here.
    DBGrid2 = new ui::DbGrid(&Data1->S_Diciplin, page);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({{s("DateP"), s("التاريخ"), 100},
                         {s("Cose"), s("المخالفـــــــــة"), 260},
                         {s("NomPunis"), s("العقوبـــــة"), 200}});
    addColorTarget(DBGrid2);
    layout->addWidget(DBGrid2, 1);
    return page;
}

// Shows the pupil's absences above and the notices sent about them below. Both grids are read-only
// and select whole rows.
QWidget *TSorties1::buildAbsencesPage()
{
    TData1 &d = *Data1;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    DBGrid5 = new ui::DbGrid(&d.S_AbsEleves, page);
    DBGrid5->setObjectName(s("DBGrid5"));
    QList<ui::GridColumn> columns = {{s("DateAbs"), s("التاريخ من"), 80},
                                     {s("DateFin"), s("التاريخ إلى"), 80}};
    // The morning's four hours and the afternoon's last three.
    const std::pair<const char *, const char *> hours[] = {
        {"C1", "08-09"}, {"C2", "09-10"}, {"C3", "10-11"}, {"C4", "11-12"},
        {"C6", "14-15"}, {"C7", "15-16"}, {"C8", "16-17"}};
    // The hour columns go between the two dates and the two closing columns, which makes 2 + 7 + 2
    // = 11. There is no column for C5, as the hours pass from C4 (11-12) to C6 (14-15).
    for (const auto &[field, caption] : hours)
        columns.append({s(field), s(caption), 40});
    columns.append({s("NombreJ"), s("الأيام"), 45});
    columns.append({s("Cose"), s("السبب"), 80});
    DBGrid5->setColumns(columns);
    DBGrid5->setOptions(DBGrid5->options() | ui::DbGrid::RowSelect);
    DBGrid5->setReadOnly(true);
    addColorTarget(DBGrid5);
    layout->addWidget(DBGrid5, 3);
    layout->addWidget(new QLabel(s("الإشعــارات "), page));
    DBGrid4 = new ui::DbGrid(&d.S_Avis, page);
    DBGrid4->setObjectName(s("DBGrid4"));
    DBGrid4->setColumns({{s("NumAvis"), s("رقم الإشعار"), 100},
                         {s("DateAvis"), s("تاريخ الإشعار"), 100},
                         {s("Avis"), s("نوع الإشعار"), 180}});
    DBGrid4->setOptions(DBGrid4->options() | ui::DbGrid::RowSelect);
    DBGrid4->setReadOnly(true);
    addColorTarget(DBGrid4);
    layout->addWidget(DBGrid4, 2);
    AbsencePrintBtn = new QPushButton(s("        طباعة كشف الغياب        "), page);
    AbsencePrintBtn->setObjectName(s("AbsencePrintBtn"));
    addColorTarget(AbsencePrintBtn);
    layout->addWidget(AbsencePrintBtn, 0, Qt::AlignLeft);
    // This document has its button on this page and no row in printButtonTable, so enablePrints()
    // handles it separately.
    connect(AbsencePrintBtn, &QPushButton::clicked, this,
            ui::guard([this] { runPrint(Print::AbsenceStatement); }, this));
    return page;
}

// Brings the window to its starting view and links it to the data module again. The order matters:
// the tables are watched and the handlers hooked before the states are read and the pupil's
// records reopened.
void TSorties1::prepareForShow()
{
    TData1 &d = *Data1;
    showPeriodOfMonth();
    // The regime boxes list the regime names, which the data module opens on demand only.
    if (!d.Status.isActive())
        d.Status.open();
    // The register page, its pupil data sub-page.
    PageControl1->setCurrentIndex(PageControl1->count() - 1);
    // The pupil's records follow the departure chosen here, whatever the pupil file or the
    // neutral state linked them to meanwhile.
    watchRegister();
    // The four tables that hang on the selected departure are watched with the register, and they
    // are the same four that PageControl1Change() closes and reopens.
    ui::SharedView &view = sharedView();
    for (db::Dataset *rows : {static_cast<db::Dataset *>(&d.AbsEleves),
                              static_cast<db::Dataset *>(&d.Avis),
                              static_cast<db::Dataset *>(&d.Diciplin),
                              static_cast<db::Dataset *>(&d.Sante)})
        view.watch(*rows);
    hookDataModule();
    // Called by hand because hooking a handler reports nothing about the state the table is
    // already in.
    S_SortiesStateChange(d.S_Sorties);
    // Setting the tab index above emits a signal only when the index really changes. This call
    // makes sure the pupil's records are opened for the current departure in either case.
    PageControl1Change();
}

// Puts this window's handlers on the two sources through the shared view. The QPointer keeps a
// handler that outlives the window from calling into it.
void TSorties1::hookDataModule()
{
    TData1 &d = *Data1;
    const QPointer<TSorties1> self(this);
    sharedView().hook(d.S_Sorties.onStateChange, [self](db::DataSource &source) {
        if (self)
            self->S_SortiesStateChange(source);
    });
    sharedView().hook(d.S_Sante.onStateChange, [self](db::DataSource &source) {
        if (self)
            self->S_SanteStateChange(source);
    });
}

// Works out both groups of buttons from the tables as they now stand, since no state event can be
// counted on to do it.
void TSorties1::rowsRestored()
{
    TData1 &d = *Data1;
    S_SortiesStateChange(d.S_Sorties);
    S_SanteStateChange(d.S_Sante);
}

void TSorties1::showWholeRegister()
{
    showWhole(Data1->Sorties);
}

// Starts a departure. insertNumbered() receives the number box and a callback that fills the
// starting values; the callback's kind becomes Sys0, 0 for an external transfer and 1 for a change
// of regime.
void TSorties1::NewClick()
{
    db::Table &rows = Data1->Sorties;
    insertNumbered(NumSortie, [&rows](int kind) {
        rows.field(s("Valid")).setValue(false);
        rows.field(s("FoncFils")).setAsString(s("ينتقل إلى المستوى الأعلى"));
        rows.field(s("DateSortie")).setAsDate(shell::today());
        rows.field(s("DateAnonce")).setAsDate(shell::today());
        rows.field(s("Sys0")).setValue(kind);
    });
}

// Combines two conditions for each document: its handler is registered, and the state of the
// register allows it. It runs on each state change and after each setPrint() on the open window.
void TSorties1::enablePrints(bool browsing)
{
    for (int i = 0; i < printButtons.size(); ++i) {
        const Print print = printButtonTable[i].print;
        // The transfer card and the school certificate stay available while a departure is edited;
        // the other four wait until it is stored or cancelled. With a handler for each, editing
        // leaves 2 of the 6 buttons enabled.
        const bool stateAllows =
            browsing || print == Print::TransferCard || print == Print::SchoolCertificate;
        printButtons[i]->setEnabled(stateAllows && hasPrint(print));
    }
    // The absence statement and the term card depend on their handlers alone, not on the state of
    // the register.
    AbsencePrintBtn->setEnabled(hasPrint(Print::AbsenceStatement));
    PreviewBtn->setEnabled(hasPrint(Print::TermCard));
    // The final deletion has no print handler, so the state of the register alone decides.
    FinalBtn->setEnabled(browsing);
}

void TSorties1::S_SortiesStateChange(db::DataSource &source)
{
    Q_UNUSED(source);
    db::Table &rows = Data1->Sorties;
    const bool browsing = !editing(rows);
    enableEditButtons(browsing);
    enablePrints(browsing);
    // The picker copies a pupil into the open record, so it is offered only while there is one to
    // fill.
    PupilPicker->setEnabled(!browsing);
    if (!browsing)
        lockNumber(NumSortie);
}

void TSorties1::S_SanteStateChange(db::DataSource &source)
{
    Q_UNUSED(source);
    // Looks at Sante alone. The health buttons can be active while the departure itself is being
    // browsed, and a closed Sante turns them off.
    const bool on = Data1->Sante.isActive() && editing(Data1->Sante);
    HealthPost->setEnabled(on);
    HealthCancel->setEnabled(on);
}

void TSorties1::HealthPostClick()
{
    // A new departure's health line is stored with it, the departure first as its own save
    // stores it.
    if (editing(Data1->Sante)) {
        // Hands the text still in the memo to the row first; otherwise the last words typed could
        // miss the save.
        Data1->S_Sante.notifyUpdateData();
        db::storeRow(Data1->Sante, ui::ownSaves(*this));
    }
}

void TSorties1::HealthCancelClick()
{
    // Drops the health text only. A departure being edited at the same time stays open with its
    // own changes.
    Data1->Sante.cancel();
}

// Tells the career page when it is left or entered, then reads the pupil's records again for the
// selected departure. It runs on tab changes and is also called directly by prepareForShow().
void TSorties1::PageControl1Change()
{
    TData1 &d = *Data1;
    const int index = PageControl1->currentIndex();
    const CareerPage &career = careerPage();
    // Comparing with m_lastPage makes the callbacks fire on a real change: a second call with the
    // same tab current runs neither of them. Either callback may be empty and is then skipped.
    if (m_lastPage == m_careerIndex && index != m_careerIndex && career.left)
        career.left(*this);
    if (index == m_careerIndex && m_lastPage != m_careerIndex && career.entered)
        career.entered(*this);
    // Updated after the callbacks, since both conditions above need the previous page.
    m_lastPage = index;
    // The pupil's records follow the departure selected, also once he has left the roll. A
    // close keeps a line typed, so a page change stores nothing of a departure not yet stored.
    for (db::Dataset *rows : {static_cast<db::Dataset *>(&d.AbsEleves),
                              static_cast<db::Dataset *>(&d.Avis),
                              static_cast<db::Dataset *>(&d.Diciplin),
                              static_cast<db::Dataset *>(&d.Sante)}) {
        // Closing and opening, rather than refreshing, also works for a table that was not open
        // yet.
        rows->close();
        rows->open();
    }
}

// Copies the listed fields of a pupil into a departure, which must already be in edit or insert
// state.
void TSorties1::copyPupil(db::Dataset &pupil, db::Dataset &departure)
{
    pupils::moves::copyFields(pupil, departure, pupils::moves::departureCopyFields());
    // The pupil's present regime becomes the departure's former one. This is done apart from the
    // list because the field has a different name on each side.
    departure.field(s("Sys2")).setValue(pupil.field(s("Sys")).value());
}

void TSorties1::CreerClick()
{
    copyPupil(Data1->eleves, Data1->Sorties);
}

void TSorties1::PupilPickerClick()
{
    // locateChosenPupil() runs first and leaves eleves on the chosen pupil, which CreerClick()
    // then copies. If the picker is cancelled or no departure is open for editing, nothing is
    // copied.
    if (locateChosenPupil() && editing(Data1->Sorties))
        CreerClick();
}

void TSorties1::printTermCard(int term)
{
    // The registered handler receives only the window, so the term has to be stored before
    // runPrint() starts it.
    m_term = term;
    runPrint(Print::TermCard);
}

void TSorties1::runPrint(Print print)
{
    // This is a copy of the handler, so a setPrint() made while the document runs does not pull it
    // away from under the call.
    const auto run = prints().value(print);
    if (!run)
        return;
    // The transfer list covers the register as a whole, so it is run without printAlone(), which
    // would reduce it to one row.
    if (print == Print::TransferList) {
        run(*this);
        return;
    }
    // One departure: the register shows it alone while it prints. Its row number names it,
    // whatever its code holds.
    printAlone([&] { run(*this); });
}
