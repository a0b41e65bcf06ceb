// The staff file: its list, page buttons and pages.
#include "staff/PR_Pers_tab1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "staff/BonusPage.h"
#include "platform/db/Db.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowCancel.h"
#include "staff/PromotionsPage.h"
#include "staff/StaffDocuments.h"
#include "staff/TransferPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the staff file's window: the member list with its search on the left, six stacked pages
// in the middle and the column of page buttons on the right. The constructor lays everything out
// once, connects the controls to the handlers through ui::guard and then opens the data page.
// List, pages and both pairs of save buttons work on the shared datasets of Data1, so they follow
// the one current row of Personnels, and Data1 must exist before a window is built. The school
// side goes through the same construction and has some parts hidden afterwards, which keeps page
// numbers and pointers alike on both sides.
QPointer<TPR_Pers_tab1> PR_Pers_tab1;
QPointer<TPR_Pers_tab1> SC_Pers_tab1;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

ui::GridColumn col(const char *field, const char *title, int width = 0)
{
    ui::GridColumn c{QString::fromUtf8(field), QString::fromUtf8(title), width};
    return c;
}

} // namespace

// The order of construction matters: m_side is set first because buildAbsencesPage reads it, the
// list and the pages come before the code that hides or titles them, and the page buttons exist
// before Button1Click checks one of them.
TPR_Pers_tab1::TPR_Pers_tab1(QWidget *parent, Side fileSide)
    : ui::Form(parent)
    , m_side(fileSide)
{
    setObjectName(u("PR_Pers_tab1"));
    setWindowTitle(u("ملف الأساتذة"));
    setMdiChild(true);
    TData1 &d = *Data1;

    auto *layout = new QHBoxLayout(this);
    // Thin margins: the transfer page needs all but a few points of a 1280-wide screen.
    layout->setContentsMargins(4, 4, 4, 4);
    auto *side = new QWidget(this);
    buildList(side);
    // The list takes 2 parts of the spare width against 5 for the pages; the column of buttons has
    // no stretch and keeps its natural width.
    layout->addWidget(side, 2);

    auto *pages = new QVBoxLayout;
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u("PageControl1"));
    // Pages 0 to 5, in the order of their numbers.
    PageControl1->addTab(new staff::TransferPage(this), u("الحركة"));
    BonusPage1 = new BonusPage(this);
    PageControl1->addTab(BonusPage1, u("منحة الآداء"));
    PageControl1->addTab(new staff::PromotionsPage(this), u("الترقيلت"));
    PageControl1->addTab(new staff::CareerPage(this), u("مج الخدمات"));
    PageControl1->addTab(buildAbsencesPage(), u("الغيابات"));
    PageControl1->addTab(buildDataPage(), u("البيانات"));
    // With the tab bar out of sight the button column is what changes the page, so a tab's index
    // must stay equal to its button's number.
    ui::hideTabs(PageControl1);
    pages->addWidget(PageControl1, 1);
    // The transfer page's own save and cancel act on the member row.
    auto *transferButtons = new QHBoxLayout;
    // The two buttons are children of page 0 itself, so they appear and disappear with it; the
    // page must already have been added when widget(0) is asked for.
    SaveTransfer = new QPushButton(u("تـسجيــــل"), PageControl1->widget(0));
    SaveTransfer->setObjectName(u("SaveTransfer"));
    CancelTransfer = new QPushButton(u("إلغــــاء"), PageControl1->widget(0));
    CancelTransfer->setObjectName(u("CancelTransfer"));
    transferButtons->addWidget(SaveTransfer);
    transferButtons->addWidget(CancelTransfer);
    transferButtons->addStretch(1);
    // The cast is not checked at run time: the transfer page must keep a QVBoxLayout as its top
    // layout, or this call is undefined.
    static_cast<QVBoxLayout *>(PageControl1->widget(0)->layout())->addLayout(transferButtons);
    // SaveClick and CancelClick also serve the list's own buttons, so the member row has one way
    // of being saved whichever button is pressed.
    connect(SaveTransfer, &QPushButton::clicked, this, ui::guard([this] { SaveClick(); }, this));
    connect(CancelTransfer, &QPushButton::clicked, this,
            ui::guard([this] { CancelClick(); }, this));
    ui::setRowCancel(CancelTransfer, Data1->Personnels);
    layout->addLayout(pages, 5);

    auto *buttons = new QVBoxLayout;
    const char *captions[] = {"الحركة", "منحة الآداء", "الترقيلت", "مج الخدمات", "الغيابات",
                              "البيانات"};
    // Counting down puts the data button at the top and the transfer button at the bottom, while
    // PageButtons stays indexed by page number: the first pass makes button 5 and stores it in
    // PageButtons[5].
    for (int page = 5; page >= 0; --page) {
        auto *button = new QPushButton(u(captions[page]), this);
        button->setObjectName(u("PageButton") + QString::number(page));
        button->setCheckable(true);
        // Qt keeps auto-exclusive buttons of the same parent exclusive, so checking one in
        // showPage unchecks the one before. Another auto-exclusive button given this window as its
        // parent would join the group.
        button->setAutoExclusive(true);
        PageButtons[size_t(page)] = button;
        buttons->addWidget(button);
        addColorTarget(button);
        // The page number is captured by value, so a button keeps its own number after the loop
        // has counted on.
        connect(button, &QPushButton::clicked, this,
                ui::guard([this, page] { showPage(page); }, this));
    }
    Visas = new QPushButton(u("التأشيرات"), this);
    Visas->setObjectName(u("Visas"));
    buttons->addWidget(Visas);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The buttons of pages 0 to 3 are hidden but the pages stay built, so absences and data keep
    // the indexes 4 and 5. This block touches Imprimer, Visas and the data page's widgets, hence
    // its place after all of them.
    if (m_side == Side::School) {
        setObjectName(u("SC_Pers_tab1"));
        for (int page = 0; page <= 3; ++page)
            PageButtons[size_t(page)]->hide();
        Visas->hide();
        Imprimer->hide();
        hideAdministrationData();
    }

    // The shortcut context limits a key to the moments when the focus is in this window or one of
    // its children. Two staff files can exist at once, one for either side, and a wider context
    // would make the same keys compete.
    const auto key = [this](const QKeySequence &sequence, std::function<void()> run) {
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, ui::guard(std::move(run), this));
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { NewClick(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteClick(); });
    key(QKeySequence(Qt::Key_F10), [this] { CancelClick(); });
    key(QKeySequence(Qt::Key_F2), [this] { userCode(); });

    // The buttons follow the state of the dataset rather than the clicks, so an edit begun by
    // typing in a field enables the save buttons just as the new button does.
    connect(&d.S_Personnels, &db::DataSource::stateChanged, this,
            ui::guard([this] { PersonnelsSourceStateChange(); }, this));

    // The hour labels head the class columns of both grids.
    if (d.Prefers.isActive() && !d.Prefers.isEmpty()) {
        for (ui::DbGrid *grid : {AbsencesGrid, LatenessGrid}) {
            // Both grids have three columns before the hours (Debut, Fin, Dure in one, DRetard,
            // Dure, Unit in the other), so k = 0 writes H1 over column 3 and k = 7 writes H8 over
            // column 10. A column added before the hours must move this number.
            const int first = 3;
            for (int k = 0; k < 8; ++k) {
                grid->column(first + k).title =
                    d.Prefers.field(u("H") + QString::number(k + 1)).asString();
            }
            grid->updateColumns();
        }
    }
    // Opening the first page may open datasets, and an exception that left the constructor would
    // leave no window at all, so this runs under the guard as the button handlers do.
    ui::runGuarded([this] {
        Button1Click();
        showDataPage(0);
    }, this);
    // The signal connected above reports later changes only, so the buttons are set once by hand
    // here.
    PersonnelsSourceStateChange();
    resize(1270, 760);
}

void TPR_Pers_tab1::formShow()
{
    // The data page's rows need the whole height of a 768-high screen: a frame left shorter,
    // or lower, goes up and takes the room's height.
    QMdiSubWindow *frame = subWindow();
    // The frame is left as it is when it is maximized, minimized, outside an MDI area or narrower
    // than its own minimum size hint.
    if (!frame || frame->isMaximized() || frame->isMinimized() || !frame->mdiArea()
        || frame->width() < frame->minimumSizeHint().width())
        return;
    const QRect room = frame->mdiArea()->viewport()->rect();
    // Only the top and the height change. In a room 700 high, a frame at 40 with a height of 650
    // goes to 0 and 700; a frame already at the top and at least 700 high is not touched.
    if (frame->y() > room.top() || frame->height() < room.height())
        frame->setGeometry(frame->x(), room.top(), frame->width(), room.height());
}

// The datasets outlive the window, so its handlers are taken off them here. At the end of the run
// Data1 may be gone first, hence the test, and a destructor must not let an exception out, hence
// the quiet run.
TPR_Pers_tab1::~TPR_Pers_tab1()
{
    db::runQuietly([&] {
        if (Data1)
            sharedView().unhook();
    });
}

// Fills the left column from top to bottom: selection, list, search, actions, photo.
// PersonnelsSourceStateChange uses the grid and the four action buttons without testing them, so
// this must have run before it is first called.
void TPR_Pers_tab1::buildList(QWidget *side)
{
    TData1 &d = *Data1;
    auto *layout = new QVBoxLayout(side);
    auto *selection = new QHBoxLayout;
    CheckBox1 = new QCheckBox(u("تحديد :"), side);
    CheckBox1->setObjectName(u("CheckBox1"));
    DBLookupComboBox1 = new QComboBox(side);
    DBLookupComboBox1->setObjectName(u("DBLookupComboBox1"));
    DBLookupComboBox1->setEnabled(false);
    // A long subject name need not widen the list: the open list shows it whole.
    DBLookupComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    DBLookupComboBox1->setMinimumContentsLength(6);
    Imprimer = new QPushButton(u("طباعات"), side);
    Imprimer->setObjectName(u("Imprimer"));
    selection->addWidget(CheckBox1);
    selection->addWidget(DBLookupComboBox1, 1);
    selection->addWidget(Imprimer);
    layout->addLayout(selection);
    DataMenu = new QMenu(side);
    DataMenu->setObjectName(u("DataMenu"));
    // The menu's handlers read FiltreFichier when they are triggered, not now, so they get the
    // filter that prepare records later.
    connect(DataMenu->addAction(u("بطاقة مهنية")), &QAction::triggered, this,
            ui::guard([this] { staff::printCards(this, FiltreFichier); }, this));
    connect(DataMenu->addAction(u("شهادة عمل")), &QAction::triggered, this,
            ui::guard([this] { staff::printWorkCertificate(this, FiltreFichier); }, this));
    connect(DataMenu->addAction(u("طلب ملف إداري")), &QAction::triggered, this,
            ui::guard([this] { fileRequest(); }, this));
    connect(DataMenu->addAction(u("التوقيت الأسبوعي")), &QAction::triggered, this,
            ui::guard([this] { weeklyTimetable(); }, this));
    Imprimer->setMenu(DataMenu);
    // The clicked signal comes from the user only: the setChecked(false) in prepare and SaveClick
    // does not run CheckBox1Click, and those methods disable the combo box themselves.
    connect(CheckBox1, &QCheckBox::clicked, this, ui::guard([this] { CheckBox1Click(); }, this));
    // The activated signal likewise skips changes made by code, so filling the list or setting its
    // index does not filter the members.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            ui::guard([this] { selectionChosen(); }, this));

    DBGrid1 = new ui::DbGrid(&d.S_Personnels, side);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({col("Mat", "الرمز", 45), col("Nom", "اللقب", 95),
                         col("Prenom", "الإسم", 85), col("Matiere", "المادة المدرسة", 115)});
    // The code and the names in sight; the fourth column scrolls.
    DBGrid1->setMinimumWidth(250);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    // The event filter lets typing in the list feed the search box; see eventFilter.
    DBGrid1->installEventFilter(this);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(u("بحث أبجدي :"), side));
    Edit1 = new QLineEdit(side);
    Edit1->setObjectName(u("Edit1"));
    Edit1->installEventFilter(this);
    searchRow->addWidget(Edit1, 1);
    layout->addLayout(searchRow);
    // The textEdited signal is silent when code changes the text, so eventFilter can clear the box
    // without moving the list, and has to call search itself after a setText.
    connect(Edit1, &QLineEdit::textEdited, this,
            ui::guard([this](const QString &text) { search(text); }, this));

    auto *actions = new QGridLayout;
    New = new QPushButton(u("جديد  Ctrl+Ins"), side);
    New->setObjectName(u("New"));
    Delete = new QPushButton(u("حذف Ctrl+Sup"), side);
    Delete->setObjectName(u("Delete"));
    Save = new QPushButton(u("تسجيل (Entr)"), side);
    Save->setObjectName(u("Save"));
    Cancel = new QPushButton(u("إلغاء (Esc)"), side);
    Cancel->setObjectName(u("Cancel"));
    actions->addWidget(New, 0, 0);
    actions->addWidget(Delete, 0, 1);
    actions->addWidget(Save, 1, 0);
    actions->addWidget(Cancel, 1, 1);
    layout->addLayout(actions);
    for (QPushButton *b : {New, Delete, Save, Cancel})
        addColorTarget(b);
    connect(New, &QPushButton::clicked, this, ui::guard([this] { NewClick(); }, this));
    connect(Delete, &QPushButton::clicked, this, ui::guard([this] { DeleteClick(); }, this));
    connect(Save, &QPushButton::clicked, this, ui::guard([this] { SaveClick(); }, this));
    connect(Cancel, &QPushButton::clicked, this, ui::guard([this] { CancelClick(); }, this));
    ui::setRowCancel(Cancel, Data1->Personnels);

    Photo = new ui::ImageBox(side);
    Photo->setObjectName(u("Photo"));
    Photo->setFixedSize(120, 140);
    layout->addWidget(Photo, 0, Qt::AlignHCenter);
}

// The source is found by the dataset's address, not its name, so the caller must pass the member
// of Data1 itself. What is not Choix, Allocs or Remuns is shown through the career source.
QWidget *TPR_Pers_tab1::buildGridPage(db::Dataset &dataset, const QString &caption)
{
    TData1 &d = *Data1;
    db::DataSource *source = &dataset == &d.Choix       ? &d.S_Choix
                             : &dataset == &d.Allocs    ? &d.S_Allocs
                             : &dataset == &d.Remuns    ? &d.S_Remuns
                                                        : &d.S_Carriere;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(caption, page);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto *grid = new ui::DbGrid(source, page);
    grid->setObjectName(dataset.name() + u("Grid"));
    addColorTarget(grid);
    layout->addWidget(grid, 1);
    return page;
}

// Two blocks share the page, absences above lateness, each a grid with its row of buttons. A menu
// must be filled before buttonsRow gets it, because the school side takes its first entry at that
// moment.
QWidget *TPR_Pers_tab1::buildAbsencesPage()
{
    TData1 &d = *Data1;
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    // The same eight columns, C1 to C8, serve both grids; they are titled 1 to 8 until the
    // constructor puts the hour labels in their place.
    QList<ui::GridColumn> hours;
    for (int k = 1; k <= 8; ++k) {
        ui::GridColumn c{u("C") + QString::number(k), QString::number(k), 72};
        hours << c;
    }
    // Makes one row of four buttons named by prefix and position: AbsButton1 is new, AbsButton2
    // change, AbsButton3 delete and AbsButton4 print.
    const auto buttonsRow = [&](const char *prefix, std::function<void()> add,
                                std::function<void()> change, std::function<void()> remove,
                                QMenu *menu) {
        auto *row = new QHBoxLayout;
        const char *captions[] = {"جـديـــد", "تغـــيير", "حــــذف", "طباعات"};
        std::function<void()> runs[] = {std::move(add), std::move(change), std::move(remove)};
        for (int i = 0; i < 4; ++i) {
            auto *b = new QPushButton(u(captions[i]), page);
            b->setObjectName(QString::fromLatin1(prefix) + QString::number(i + 1));
            addColorTarget(b);
            row->addWidget(b);
            if (i < 3) {
                connect(b, &QPushButton::clicked, this, ui::guard(runs[i], this));
            } else if (m_side == Side::School) {
                // The school side prints the detailed statement only, without letters.
                QAction *statement = menu->actions().value(0);
                connect(b, &QPushButton::clicked, this,
                        ui::guard([statement] { statement->trigger(); }, this));
            } else {
                b->setMenu(menu);
            }
        }
        row->addStretch(1);
        return row;
    };

    AbsencesGrid = new ui::DbGrid(&d.S_Absences, page);
    AbsencesGrid->setObjectName(u("AbsencesGrid"));
    AbsencesGrid->setColumns(QList<ui::GridColumn>{col("Debut", "التاريخ من", 80),
                                                   col("Fin", "التاريخ إلى", 80),
                                                   col("Dure", "المدة", 40)}
                             + hours
                             + QList<ui::GridColumn>{col("Type", "نوع الغياب", 70),
                                                     col("Dicision", "القرار", 90)});
    AbsencesGrid->setOptions(AbsencesGrid->options() | ui::DbGrid::RowSelect);
    AbsencesGrid->setReadOnly(true);
    addColorTarget(AbsencesGrid);
    // The school side changes an absence by its button only.
    if (m_side == Side::Administration) {
        connect(AbsencesGrid, &QAbstractItemView::doubleClicked, this,
                ui::guard([this] { absenceChange(); }, this));
    }
    layout->addWidget(new QLabel(u("الغيابات"), page));
    layout->addWidget(AbsencesGrid, 1);

    AbsencesMenu = new QMenu(page);
    AbsencesMenu->setObjectName(u("AbsencesMenu"));
    // The detailed statement must stay the menu's first entry, since the school side's print
    // button triggers entry 0.
    connect(AbsencesMenu->addAction(u("كشف مفصل للغيابات")), &QAction::triggered, this,
            ui::guard([this] { absenceStatement(); }, this));
    SickLeave = AbsencesMenu->addAction(u("قرار عطلة مرضية"));
    connect(SickLeave, &QAction::triggered, this, ui::guard([this] { absenceLetter(4); }, this));
    // The number is the one absenceLetter takes, not a position in the menu. The sick-leave
    // letter, number 4, is added apart because its action is kept to be enabled and disabled.
    const std::pair<const char *, int> letters[] = {
        {"قرار عطلة", 3}, {"أمر بخصم من الراتب", 0}, {"أمر بالالتحاق", 2}};
    for (const auto &[entry, page] : letters) {
        // Here page is the letter's number and hides the page widget of the same name. It is
        // copied into a capture of its own because a structured binding cannot be captured
        // directly before C++20.
        connect(AbsencesMenu->addAction(u(entry)), &QAction::triggered, this,
                ui::guard([this, page = page] { absenceLetter(page); }, this));
    }
    // A sick-leave decision is for a sick or maternity leave only.
    connect(AbsencesMenu, &QMenu::aboutToShow, this, [this] {
        // The type is read again at each opening, since the menu is built once while the current
        // row changes. A closed or empty table gives an empty type, which leaves the entry
        // disabled.
        db::Table &absences = Data1->Absences;
        const QString type = absences.isActive() && !absences.isEmpty()
                                 ? absences.field(u("Type")).asString()
                                 : QString();
        SickLeave->setEnabled(type == u("مرضية") || type == u("أمومة"));
    });
    SickLeave->setEnabled(false);
    layout->addLayout(buttonsRow("AbsButton", [this] { absenceNew(); },
                                 [this] { absenceChange(); }, [this] { absenceDelete(); },
                                 AbsencesMenu));

    LatenessGrid = new ui::DbGrid(&d.S_Retards, page);
    LatenessGrid->setObjectName(u("LatenessGrid"));
    LatenessGrid->setColumns(QList<ui::GridColumn>{col("DRetard", "التاريخ", 80),
                                                   col("Dure", "المدة", 40),
                                                   col("Unit", " ", 30)}
                             + hours + QList<ui::GridColumn>{col("Dicision", "القرار", 90)});
    LatenessGrid->setOptions(LatenessGrid->options() | ui::DbGrid::RowSelect);
    LatenessGrid->setReadOnly(true);
    addColorTarget(LatenessGrid);
    layout->addWidget(new QLabel(u("التأخرات"), page));
    layout->addWidget(LatenessGrid, 1);
    LatenessMenu = new QMenu(page);
    LatenessMenu->setObjectName(u("LatenessMenu"));
    connect(LatenessMenu->addAction(u("كشف مفصل للتأخرات")), &QAction::triggered, this,
            ui::guard([this] { latenessStatement(); }, this));
    connect(LatenessMenu->addAction(u("أمر بخصم من الراتب")), &QAction::triggered, this,
            ui::guard([this] { latenessDeduction(); }, this));
    layout->addLayout(buttonsRow("RdtButton", [this] { latenessNew(); },
                                 [this] { latenessChange(); }, [this] { latenessDelete(); },
                                 LatenessMenu));
    return page;
}
