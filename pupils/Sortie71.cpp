// The leavers register of first-year pupils: the register, the exit data and the copy of the
// pupil's record, the success certificate, the final deletion and the reintegration.
#include "pupils/Sortie71.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"
#include "platform/db/Quiet.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/RowCancel.h"
#include "pupils/ConfDiag1.h"
#include "pupils/FieldPage.h"
#include "pupils/Leavers.h"
#include "pupils/Liste1.h"
#include "pupils/Movements.h"
#include "pupils/PupilForms.h"
#include "shell/ClosingRows.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

using pupils::FieldPage;
using pupils::texts;
using pupils::yesNo;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Edit and Insert both count as editing. In any other state, a closed table included, the window
// treats the register as being browsed.
bool editing(const db::Dataset &d)
{
    return d.state() == db::State::Edit || d.state() == db::State::Insert;
}

// The same name decides whether the certificate button is enabled and which report is made, so the
// two cannot disagree.
const char *const certificatePage = "TSC_Etat191.QuickRep3";

} // namespace

// Prepares the shared tables, builds the pages and buttons, and only then hooks the data module.
// The handlers touch the grid and the buttons, so those must exist before the first call can come.
TSortie71::TSortie71(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Sortie71"));
    setWindowTitle(s("خروج التلميذ السنة 6 أساسي - شهادة النجاح -"));
    TData1 &d = *Data1;
    // Only the first level leaves with a success certificate.
    d.Divs.setFilter(s("niv=1"));
    // The filter sits on the shared Divs table and stays there until release() clears it. While it
    // is on, followRecord() can find level 1 and no other.
    d.Divs.setFiltered(true);
    // A register left open elsewhere is read again so that the window starts from current rows.
    // release() closes it in both cases.
    if (d.Sortie7.isActive())
        d.Sortie7.refresh();
    else
        d.Sortie7.open();
    if (!d.ElevesTous.isActive())
        d.ElevesTous.open();

    auto *layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(s("PageControl1"));
    // buildDataPage() also creates PageControl2 and sets PupilPage, so it has to run before the
    // two setCurrentWidget calls below.
    PageControl1->addTab(buildDataPage(), s("البيـــــانــــــــــــــات"));
    ListPage = buildListPage();
    PageControl1->addTab(ListPage, s("قائمــة التلاميــــذ"));
    PageControl1->setCurrentWidget(ListPage);
    PageControl2->setCurrentWidget(PupilPage);
    layout->addWidget(PageControl1, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        addColorTarget(b);
        buttons->addWidget(b);
    };
    button(b6, "b6", "جـديـــد");
    button(b8, "b8", "تسجيل (Entr)");
    button(b9, "b9", "إلغاء (Esc)");
    button(b7, "b7", "حــــذف");
    buttons->addStretch();
    button(b10, "b10", "               إغــــــــــــــــــــلاق                (Esc)");
    layout->addLayout(buttons);
    // Enter stores the record from wherever the focus is. The Esc button is not fixed here,
    // because S_Sortie7stateChange() switches it between b9 and b10.
    setDefaultButton(b8);
    connect(b6, &QPushButton::clicked, this, ui::guard([this] { b6Click(); }, this));
    connect(b8, &QPushButton::clicked, this, ui::guard([this] { b8Click(); }, this));
    connect(b9, &QPushButton::clicked, this, ui::guard([this] { b9Click(); }, this));
    ui::setRowCancel(b9, Data1->Sortie7);
    connect(b7, &QPushButton::clicked, this, ui::guard([this] { b7Click(); }, this));
    connect(b10, &QPushButton::clicked, this, ui::guard([this] { b10Click(); }, this));

    // The handlers are stored in the data module's objects, not in the window. The QPointer turns
    // null when the window is destroyed, so a late call does nothing instead of reaching a dead
    // object.
    const QPointer<TSortie71> self(this);
    d.S_Sortie7.onStateChange = [self](db::DataSource &source) {
        if (self)
            self->S_Sortie7stateChange(source);
    };
    d.Sortie7.afterScroll = [self](db::Dataset &) {
        if (self)
            self->followRecord();
    };
    // The hooks report later changes only, so the class cursors and the buttons are brought into
    // line once by hand.
    followRecord();
    S_Sortie7stateChange(d.S_Sortie7);
    resize(1100, 640);
}

// Covers a window destroyed without having been closed. After formClose() the flag in release()
// makes this second call do nothing.
TSortie71::~TSortie71()
{
    release();
}

// Builds the register grid, the exit panel beside it and the action buttons. Grid and panel share
// S_Sortie7, so the panel shows the record selected in the grid and its boxes edit that same
// record.
QWidget *TSortie71::buildListPage()
{
    TData1 &d = *Data1;
    auto *page = new QWidget(this);
    page->setObjectName(s("ListPage"));
    auto *layout = new QHBoxLayout(page);

    DBGrid1 = new ui::DbGrid(&d.S_Sortie7, page);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("NumSortie"), s("الرمز"), 45},
                         {s("Nom"), s("اللقب"), 100},
                         {s("Prenom"), s("الإسم"), 100},
                         {s("Class"), s("القسم"), 55},
                         {s("Valid"), s("محذوف نهائيا"), 80},
                         {s("DateSortie"), s("تاريخ الخروج"), 85}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    addColorTarget(DBGrid1);
    // Set on the field of the shared table rather than on the grid's column.
    d.Sortie7.field(s("Valid")).displayValues = s("نعم;لا");
    layout->addWidget(DBGrid1, 3);

    // The exit panel: who leaves, from which class, and his exit data.
    auto *panel = new QWidget(page);
    FieldPage f(panel, &d.S_Sortie7);
    Niv = f.lookup("المستوى", "Niv", &d.S_Divs, "Niv", "Label");
    NumClass = f.lookup("القسم", "NumClass", &d.S_classes, "NumClass", "Class");
    // The pupil's identity is read-only in this panel: it comes from his own record through
    // SpeedButton1Click() and CreerClick(), not from typing.
    f.edit("رمز التلميذ", "Mat")->setFieldReadOnly(true);
    SpeedButton1 = new QPushButton(s("..."), panel);
    SpeedButton1->setObjectName(s("SpeedButton1"));
    f.put(nullptr, SpeedButton1);
    f.edit("اللقب", "Nom")->setFieldReadOnly(true);
    f.edit("الإسم", "Prenom")->setFieldReadOnly(true);
    f.edit("تاريخ الإزدياد", "DateNess")->setFieldReadOnly(true);
    f.edit("نظام التمدرس", "NomSys")->setFieldReadOnly(true);
    f.wrap();
    f.edit("رقم الخروج", "NumSortie");
    f.date("تاريخ الخروج", "DateSortie");
    f.edit("سبب التحويل", "ObsSortie", 2);
    f.edit("رأي المدير", "AvisSortie", 2);
    f.lookup("المؤسسة الموجه إليها", "NewEts", &d.S_Cems, "Num", "Label");
    f.date("تاريخ الإعلان", "DateAnonce");
    f.combo("السلوك :", "Dicip", texts({"سيئ", "مقبول", "حسن", "جيد"}));
    f.combo("النتائج المدرسية :", "Result",
            texts({"ضعيف جدا", "ضعيف", "دون المتوسط", "متوسط", "فوق المتوسط", "حسن", "جيد",
                   "جيد جدا", "ممتاز"}));
    f.edit("ملاحظة المصالح الإقتصادية", "ObsEco", 2);
    f.edit("محذوف نهائيا", "Valid")->setFieldReadOnly(true);
    f.stretch();
    layout->addWidget(panel, 3);
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton1Click(); }, this));
    // Choosing a level or a class moves the shared cursors at once, so that eleves holds the
    // pupils of that class when the "..." button opens the picker.
    for (ui::DbLookupComboBox *list : {Niv, NumClass}) {
        connect(list, &ui::DbLookupComboBox::keyChosen, this,
                ui::guard([this] { followRecord(); }, this));
    }

    auto *actions = new QVBoxLayout;
    const auto button = [&](QPushButton *&b, const char *name, const char *caption) {
        b = new QPushButton(s(caption), page);
        b->setObjectName(s(name));
        addColorTarget(b);
        actions->addWidget(b);
    };
    button(ToolButton3, "ToolButton3", "شهادة النجاح");
    button(b5, "b5", "الحـــذف النهائي");
    button(b11, "b11", "إعادة الإدماج ");
    actions->addStretch();
    layout->addLayout(actions);
    connect(ToolButton3, &QPushButton::clicked, this,
            ui::guard([this] { ToolButton3Click(); }, this));
    connect(b5, &QPushButton::clicked, this, ui::guard([this] { b5Click(); }, this));
    connect(b11, &QPushButton::clicked, this, ui::guard([this] { b11Click(); }, this));
    return page;
}

// Builds three sub-pages of the copied pupil record. They use the same source as the exit panel,
// so a change made on either page belongs to one record and is stored or cancelled as a whole by
// b8 or b9.
QWidget *TSortie71::buildDataPage()
{
    TData1 &d = *Data1;
    db::DataSource *src = &d.S_Sortie7;
    PageControl2 = new QTabWidget(this);
    PageControl2->setObjectName(s("PageControl2"));

    auto *other = new QWidget(PageControl2);
    FieldPage o(other, src);
    o.radios("Andicap", " معوق ", yesNo());
    o.combo("نوع الإعاقة", "TypeAndicap", {QString(), s("مكفوف"), s("م حركيا")});
    o.radios("Malade", " مريض ", yesNo());
    o.edit("نوع المرض", "TypeMalade");
    o.edit("المرض", "Maladie", 2);
    o.radios("Bourse", " المنحة ", yesNo());
    o.combo(" نوع المنحة ", "TypeBourse", texts({"عادية", "ربيب الأمة", "ولائية"}));
    o.edit(" النسبة ", "TauxBourse");
    o.wrap();
    o.radios("Disponse", "معفي من الرياضة ", yesNo());
    o.edit("السبب", "Disp");
    o.edit("النشاط الثقافي", "Culturel", 2);
    o.edit("رقم الملف ش.ت.م", "NumDosBEF");
    o.date("تاريخ الملف", "DtDosBEF");
    o.edit("معدل ش.ت.م", "BEF");
    o.date("تاريخ ش.ت.م", "DtBEF");
    o.stretch();

    auto *family = new QWidget(PageControl2);
    FieldPage f(family, src);
    f.edit("إسم الأب", "Pere");
    f.edit("رقم بطاقة التعريف", "CinPere");
    f.edit("مهنة الأب", "FoncPere");
    f.edit("لقب وإسم الأم", "Mere");
    f.edit("مهنة الأم", "FoncMere");
    f.wrap();
    f.edit("الولي", "Resp");
    f.edit("رقم بطاقة تعريف الولي", "CinResp");
    f.edit("العنوان", "Adresse", 2);
    f.edit("الهاتف", "Tel");
    f.wrap();
    f.radios("FilsEnseg", " إبن معلم ", yesNo());
    f.radios("Pauvre", "  معوز  ", yesNo());
    f.lookup("الفئة :", "Pauv_cat", &d.S_Pauvre, "Num", "Label");
    f.wrap();
    f.radios("VieParents", "  يتيم  ", yesNo());
    f.radios("PrisEnCharge", "  تحت كفالة  ", texts({"الأب", "الأم", "الوالدين"}));
    f.edit("عدد الإخوة ذكور", "FrereMas");
    f.edit("إناث", "FrereFim");
    f.edit("الرتبة", "Classement");
    f.edit("في الإبتدائي", "FrerePrim");
    f.edit("في الثانوي", "FrereSeco");
    f.edit("في الجامعة", "FrereUniv");
    f.stretch();

    auto *pupil = new QWidget(PageControl2);
    FieldPage p(pupil, src);
    p.edit("رمز التلميذ", "Mat")->setFieldReadOnly(true);
    p.edit("رقم التسجيل", "Ordre");
    // These two lists read S_Divs2 and S_Classes2, not the S_Divs and S_classes of the exit panel,
    // whose cursors followRecord() moves and whose levels the constructor filters.
    p.lookup("السنة", "Niv", &d.S_Divs2, "Niv", "Label");
    p.lookup("القسم", "NumClass", &d.S_Classes2, "NumClass", "Class");
    p.edit("اللقب", "Nom");
    p.edit("الإسم", "Prenom");
    p.radios("Sex", "  الجنس  ", texts({"ذكر", "أنثى"}));
    p.radios("Natio", "  الجنسية  ", texts({"جزائرية", "أجنبية"}));
    // The second list gives the codes D and G that go with the two captions, in the same order.
    p.radios("Ness", "الإزدياد", texts({"تاريخ", "حكم"}), texts({"D", "G"}));
    p.date("تاريخ الإزدياد :", "Dtness");
    p.edit("السنة :", "AnnNess");
    p.edit("مكان الإزدياد :", "Lieuness", 2);
    p.lookup("النظام", "Sys", &d.S_Status, "Num", "Label");
    p.lookup("المدرسة الإبتدائية", "DernierEts", &d.S_Ecoles, "Num", "Label");
    p.combo("اللغة الأجنبية الأولى", "Langue1", texts({"فرنسية", "إنجليزية"}));
    p.combo("اللغة الأجنبية الثانية", "Langue2", texts({"فرنسية", "إنجليزية"}));
    p.radios("Redoublant", "  هل أعاد السنة  ", yesNo());
    p.edit("القسم المعاد", "ReClass");
    p.edit("معدل القبول في السنة 1م :", "Madm7");
    p.edit("السبب", "Cause");
    p.stretch();
    PupilPage = pupil;

    // Each sub-page is put in a scroll area, which takes ownership of it. With the widget
    // resizable, the fields fill the tab when there is room and scroll when there is not.
    const auto scrolled = [this](QWidget *inner) {
        auto *scroll = new QScrollArea(PageControl2);
        scroll->setWidget(inner);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        return scroll;
    };
    PageControl2->addTab(scrolled(other), s("معـلومات أخـرى"));
    PageControl2->addTab(scrolled(family), s("معلومات عن الأسـرة"));
    // PupilPage has to be the scroll area, since that is the widget the tab holds.
    // setCurrentWidget() in the constructor would not find the inner widget.
    PupilPage = scrolled(pupil);
    PageControl2->addTab(PupilPage, s("معـلومات عن التلميـذ"));
    return PageControl2;
}

// Moves Divs, then classes, to the level and class of the displayed record. It runs on each
// scroll, after a choice in the two lists and after a cancel. For level 1 and class 3, Divs goes
// to 1 and classes to 3.
void TSortie71::followRecord()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sortie7;
    // With no record to follow, the cursors stay where they were.
    if (!rows.isActive() || rows.isEmpty())
        return;
    const QVariant niv = rows.field(s("Niv")).value();
    const QVariant numClass = rows.field(s("NumClass")).value();
    // The locate in this condition is also what moves Divs. The class is looked up only after the
    // level was found: a record of level 2 is not found under the filter niv=1, and classes is
    // then left alone.
    if (niv.isNull() || !d.Divs.isActive() || !d.Divs.locate(s("Niv"), niv))
        return;
    // A record that has no class yet keeps the level just found and leaves the class cursor where
    // it is.
    if (!numClass.isNull() && d.classes.isActive())
        d.classes.locate(s("NumClass"), numClass);
}

// Shares the buttons out between browsing and editing. The state is read from the table itself, so
// the constructor can call this directly for the first display.
void TSortie71::S_Sortie7stateChange(db::DataSource &source)
{
    Q_UNUSED(source);
    const bool browsing = !editing(Data1->Sortie7);
    // While a record is edited the grid is disabled too, which keeps the user from scrolling away
    // from it. Starting another record, deleting, striking off, reintegrating and closing with b10
    // all wait for b8 or b9.
    for (QWidget *w : std::initializer_list<QWidget *>{DBGrid1, b11, b5, b6, b7, b10})
        w->setEnabled(browsing);
    b8->setEnabled(!browsing);
    b9->setEnabled(!browsing);
    // The certificate needs a stored record and also a registered report form. Without the form
    // the button stays disabled in both states.
    ToolButton3->setEnabled(browsing && pupils::hasReportForm(s(certificatePage)));
    // Esc cancels the record being edited, otherwise closes the window.
    setCancelButton(browsing ? b10 : b9);
}

void TSortie71::b6Click()
{
    db::Table &rows = Data1->Sortie7;
    // m_prepared holds one less than the number to give. If the next exit number is 13, it becomes
    // 12 and the new record gets 12 + 1 = 13. It is kept because SpeedButton1Click() gives the
    // number again after copying a pupil.
    m_prepared = pupils::leavers::nextExitNumber(rows) - 1;
    rows.insert();
    rows.field(s("NumSortie")).setValue(m_prepared + 1);
    rows.field(s("Valid")).setValue(false);
    // The pupil picker and the exit data are on this page, so a new record started from the other
    // tab is continued here.
    PageControl1->setCurrentWidget(ListPage);
}

// Fills the register record from the pupil chosen in the picker. The picker returns no pupil: the
// choice is whichever row eleves stands on after OK.
void TSortie71::SpeedButton1Click()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Sortie7;
    TListe1 picker(this);
    if (picker.showModal() != ui::ModalResult::Ok)
        return;
    if (!d.eleves.isActive() || d.eleves.isEmpty())
        return;
    // Picking a pupil while browsing opens the current record for editing and replaces its copy of
    // the pupil. An empty register has no record to open.
    if (!editing(rows)) {
        if (rows.isEmpty())
            return;
        rows.edit();
    }
    // A record of the register already numbered keeps its number; a new one takes the number
    // its "new" prepared.
    const bool inserted = rows.state() == db::State::Insert;
    // Read before the copy, because CreerClick() may overwrite the exit number with what the
    // pupil's record holds.
    const QVariant own = rows.field(s("NumSortie")).value();
    CreerClick();
    if (inserted || own.isNull())
        rows.field(s("NumSortie")).setValue(m_prepared + 1);
    else
        rows.field(s("NumSortie")).setValue(own);
}

// The target must already be in edit or insert state; SpeedButton1Click() sees to that before
// calling.
void TSortie71::CreerClick()
{
    pupils::leavers::copyFields(Data1->eleves, Data1->Sortie7);
}

void TSortie71::b8Click()
{
    // Enter triggers this button without moving the focus, so the text still in a box has to be
    // handed to the record before post() stores it.
    Data1->S_Sortie7.notifyUpdateData();
    Data1->Sortie7.post();
}

void TSortie71::b9Click()
{
    Data1->Sortie7.cancel();
    // The level or class list may have moved the shared cursors during the edit. They are put back
    // on the class of the record as it stands after the cancel.
    followRecord();
}

void TSortie71::b7Click()
{
    pupils::moves::deleteRecord(Data1->Sortie7, s("NumSortie"), true, this);
}

void TSortie71::b5Click()
{
    pupils::leavers::strikeOff(this);
}

// Asks for the date in the confirmation dialog, then brings the pupil back. The dialog edits
// DateSortie of the current register record directly, so each way out has to leave neither a
// half-edited record nor an altered dialog.
void TSortie71::b11Click()
{
    TData1 &d = *Data1;
    if (d.Sortie7.isEmpty())
        return;
    TConfDiag1 &confirm = pupils::confDiag();
    // confDiag() hands out a reference to a dialog this method does not own, so its design is
    // restored on leaving. The guard is set before bind() so that it covers a failure there too.
    const auto design = db::quietGuard([&confirm] { confirm.restoreDesign(); });
    // Guards run in reverse order: the pending edit is cancelled first, then the dialog is
    // restored. A record already stored is no longer in edit state and is left as it is.
    const auto pending = db::quietGuard([] {
        if (Data1 && editing(Data1->Sortie7))
            Data1->Sortie7.cancel();
    });
    confirm.bind(&d.S_Sortie7, s("DateSortie"), s("تاريخ الخروج"));
    if (confirm.showModal() != ui::ModalResult::Ok)
        return;
    // The pupil list is read again only when the reintegration succeeded, so that the returned
    // pupil can appear in it.
    if (pupils::leavers::reintegrate(this) && d.eleves.isActive())
        d.eleves.refresh();
}

// Previews the certificate of the current leaver by filtering the shared register for the time of
// the preview, then removes the filter and returns to the same row.
void TSortie71::ToolButton3Click()
{
    db::Table &rows = Data1->Sortie7;
    if (rows.isEmpty())
        return;
    std::unique_ptr<report::Report> certificate = pupils::makeReportForm(s(certificatePage));
    if (!certificate)
        return;
    // Code and number are copied before the filter changes the rows; the guard below needs them to
    // find the record again.
    const QString mat = rows.field(s("Mat")).asString();
    const QVariant number = rows.field(s("NumSortie")).value();
    // The first foreign language ticked in its box.
    const bool french = rows.field(s("Langue1")).asString() == s("فرنسية");
    // Exactly one of the two boxes is ticked. L1 is for French; another value, or none, ticks L2.
    certificate->setText(s("L1"), french ? s("X") : QString());
    certificate->setText(s("L2"), french ? QString() : s("X"));
    // Set before the filter goes on, so the whole register comes back even if the preview fails.
    // The captures are copies because the row they came from may no longer be current by then.
    const auto back = db::quietGuard([mat, number] {
        ui::runGuarded([&] {
            db::Table &r = Data1->Sortie7;
            r.setFilter(QString());
            r.setFiltered(false);
            // The exit number is searched with the code, since one pupil can have more than one
            // row in the register.
            r.locate(s("Mat;NumSortie"), {mat, number});
        });
    });
    // filterLiteral() turns the code into a form the filter expression can take, instead of
    // pasting the raw text into it.
    rows.setFilter(s("Mat=") + db::filterLiteral(mat));
    rows.setFiltered(true);
    certificate->preview();
}

void TSortie71::b10Click()
{
    close();
}

// After release(), or when the data module is gone, there is no row left to store and the window
// may close. Otherwise the answer depends on whether the pending row could be stored.
bool TSortie71::formCloseQuery()
{
    // Closed by its frame while a leaver is typed or picked, the register keeps him as
    // «تسجيل» would; refused, the window stays on him. An empty «جديد» goes with the close.
    return m_released || !Data1 || shell::storeUserRowsOnClose({&Data1->Sortie7}, *this);
}

void TSortie71::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    // The menu command releases the window.
    release();
}

// Gives the shared tables back as the other windows expect them. It is reached from formClose()
// and again from the destructor.
void TSortie71::release()
{
    if (m_released || !Data1)
        return;
    // Set before the work, so a second call returns at once. Repeating it later could wipe a
    // filter or handlers that another window had set on the same tables in the meantime.
    m_released = true;
    TData1 &d = *Data1;
    d.Divs.setFilter(QString());
    d.Divs.setFiltered(false);
    // The handlers come off before close(), so the changes that closing causes no longer reach a
    // window being taken down.
    d.S_Sortie7.onStateChange = nullptr;
    d.Sortie7.afterScroll = nullptr;
    d.Sortie7.close();
}
