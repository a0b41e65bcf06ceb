// The pupil file: the pages of the career, the health record, the sanctions and the absences.
#include "pupils/eleve1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RowCancel.h"
#include "pupils/PupilForms.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds the career, health, conduct and absences pages and connects their controls to the form's
// handlers. setUpCareer() gives the result query its lookup and calculated fields, which the
// career grid then shows through S_ANotes; the other pages are bound to sources of Data1. Each
// build function creates its widgets under a new page and returns that page to the caller.
// hourCaptions() fills in titles that buildAbsencesPage() leaves blank, so it needs that grid to
// exist and relies on its column order.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The parent owns the button, so callers keep a plain pointer and do not delete it.
QPushButton *pageButton(const char *name, const char *caption, QWidget *parent)
{
    auto *b = new QPushButton(s(caption), parent);
    b->setObjectName(s(name));
    return b;
}

QLabel *heading(const char *text, QWidget *parent)
{
    auto *l = new QLabel(s(text), parent);
    l->setAlignment(Qt::AlignCenter);
    // Qt hands the label's font out read-only, so a copy is made bold and set back.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// Prepares the queries without giving them SQL; buildCareerQueries() supplies it before they are
// opened. The field names declared here must match the columns of the career grid and the name
// written by ANotesCalcFields().
void Televe1::setUpCareer()
{
    for (db::Query *q : {&ANotes, &TITRES, &OBSERV, &ORIONTS})
        q->setDatabase(&Data1->Data);
    ANotes.setName(s("ANotes"));
    TITRES.setName(s("TITRES"));
    OBSERV.setName(s("OBSERV"));
    ORIONTS.setName(s("ORIONTS"));
    S_ANotes.setDataset(&ANotes);
    // Each year's results show that year's labels.
    for (int t = 1; t <= 3; ++t) {
        const QString n = QString::number(t);
        // The key fields pair up in order: for term 2, N_Ijaza2 is matched with Num and annee with
        // annee, and the Label found becomes Ijaza2. The year belongs to the key because TITRES
        // joins the labels of several years, where a number alone may occur more than once.
        ANotes.addLookupField(s("Ijaza") + n, db::FieldType::Alpha, 80, &TITRES,
                              s("N_Ijaza") + n + s(";annee"), s("Num;annee"), s("Label"));
        ANotes.addLookupField(s("ObsConsProf") + n, db::FieldType::Alpha, 80, &OBSERV,
                              s("N_ObsConsProf") + n + s(";annee"), s("Num;annee"), s("Label"));
        // The é is part of the field name; s() decodes it as UTF-8, so this file must stay in that
        // encoding.
        ANotes.addLookupField(s("ObsConseillé") + n, db::FieldType::Alpha, 80, &OBSERV,
                              s("N_ObsConseillé") + n + s(";annee"), s("Num;annee"),
                              s("Label"));
    }
    ANotes.addLookupField(s("ChoixFinal"), db::FieldType::Alpha, 80, &ORIONTS,
                          s("N_ChoixFinal;annee"), s("Num;annee"), s("Label"));
    // Matched on Num alone, since this list is a single table and not a union over the years.
    ANotes.addLookupField(s("Lyce"), db::FieldType::Alpha, 80, &Data1->Lycees, s("N_Lyce"),
                          s("Num"), s("Label"));
    ANotes.addCalculatedField(s("DesConsProf"), db::FieldType::Alpha, 60);
    ANotes.onCalcFields = [this](db::Dataset &rows) { ANotesCalcFields(rows); };
    // Supplies :Mat in the results query from the pupil source, which ties the results to the
    // current pupil.
    ANotes.setParamSource(&Data1->S_Eleves);
    for (const char *average : {"M1", "M2", "M3", "MA"})
        ANotes.field(s(average)).displayFormat = s("00.00");
}

QWidget *Televe1::buildCareerPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(s("TabSheet1"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading("النتـــــــــائج الفصليـــــــة", page));
    // Each term's heading over its average and distinction columns.
    auto *terms = new QHBoxLayout;
    // Without spacing between them the labels add up to exact column positions; the layout's
    // default gaps would push each later term further off.
    terms->setSpacing(0);
    // 100 and 50 are the widths of the annee and Niv columns below. The first term thus starts at
    // 168 and the second at 168 + 135 = 303, just where 55 and 80 for M1 and Ijaza1 bring the
    // grid. A changed column width must be changed here too.
    terms->addSpacing(18 + 100 + 50);
    for (const char *term : {"الفصل الأول", "الفصل الثاني", "الفصل الثالث"}) {
        QLabel *l = heading(term, page);
        l->setFixedWidth(55 + 80);
        l->setFrameShape(QFrame::Panel);
        terms->addWidget(l);
    }
    // Takes up the remaining width, so the three labels stay together over their columns.
    terms->addStretch(1);
    layout->addLayout(terms);
    DBGrid3 = new ui::DbGrid(&S_ANotes, page);
    DBGrid3->setObjectName(s("DBGrid3"));
    // Each average must be followed by its distinction, as the term headings span these pairs.
    DBGrid3->setColumns({{s("annee"), s("السنة الدراسية"), 100},
                         {s("Niv"), s("المستوى"), 50},
                         {s("M1"), s("المعدل"), 55},
                         {s("Ijaza1"), s("الإجازة"), 80},
                         {s("M2"), s("المعدل"), 55},
                         {s("Ijaza2"), s("الإجازة"), 80},
                         {s("M3"), s("المعدل"), 55},
                         {s("Ijaza3"), s("الإجازة"), 80},
                         {s("MA"), s("المعدل"), 55},
                         {s("DesConsProf"), s("القرار النهائي"), 200}});
    // Added to the present options, so those already set are kept.
    DBGrid3->setOptions(DBGrid3->options() | ui::DbGrid::RowSelect);
    DBGrid3->setReadOnly(true);
    addColorTarget(DBGrid3);
    layout->addWidget(DBGrid3, 1);
    return page;
}

QWidget *Televe1::buildHealthPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(s("TabSheet2"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading("الصحــــــة", page));
    // The member Sante is this memo, while Data1->Sante is the table behind it. Text typed here
    // stays pending in the table's row until btn7 stores it or btn8 drops it.
    Sante = new ui::DbMemo(&Data1->S_Sante, s("Sante"), page);
    Sante->setObjectName(s("Sante"));
    layout->addWidget(Sante, 1);
    auto *buttons = new QHBoxLayout;
    btn7 = pageButton("btn7", "تسجيل", page);
    btn8 = pageButton("btn8", "إلغاء", page);
    SpeedButton1 = pageButton("SpeedButton1", "حــــذف", page);
    for (QPushButton *b : {btn7, btn8, SpeedButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Qt does not support exceptions leaving a slot, and handlers that reach the database may
    // throw, so clicks go through ui::guard.
    connect(btn7, &QPushButton::clicked, this, ui::guard([this] { btn7Click(); }, this));
    connect(btn8, &QPushButton::clicked, this, ui::guard([this] { btn8Click(); }, this));
    ui::setRowCancel(btn8, Data1->Sante);
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton1Click(); }, this));
    return page;
}

QWidget *Televe1::buildConductPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(s("TabSheet3"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading("السلـــوك", page));
    // Not set read-only, unlike the career, absence and notice grids: sanctions are entered in the
    // grid itself, which is why this page has no button for a new one.
    DBGrid2 = new ui::DbGrid(&Data1->S_Diciplin, page);
    DBGrid2->setObjectName(s("DBGrid2"));
    // Built apart from the other columns so that its pick list can be filled before setColumns()
    // receives it.
    ui::GridColumn sanction{s("NomPunis"), s("العقوبـــــة"), 200};
    sanction.pickList = {s("إستدعاء الولي"),     s("إنذار كتابي"),      s("توبيخ"),
                         s("طرد لمدة ثلاثة أيام"), s("طرد لمدة 15 يوما"), s("تغيير المؤسسة"),
                         s("الفصل من المؤسسة")};
    DBGrid2->setColumns({{s("DateP"), s("التاريخ"), 100}, sanction, {s("Cose"), s("السبب"), 300}});
    addColorTarget(DBGrid2);
    layout->addWidget(DBGrid2, 1);
    auto *buttons = new QHBoxLayout;
    SCButton15 = pageButton("SCButton15", "حــــــذف", page);
    SCButton14 = pageButton("SCButton14", " طباعة البطاقة التهذيبية ", page);
    for (QPushButton *b : {SCButton15, SCButton14}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(SCButton15, &QPushButton::clicked, this,
            ui::guard([this] { SCButton15Click(); }, this));
    connect(SCButton14, &QPushButton::clicked, this,
            ui::guard([this] { SCButton14Click(); }, this));
    return page;
}

QWidget *Televe1::buildAbsencesPage()
{
    TData1 &d = *Data1;
    auto *page = new QWidget(this);
    page->setObjectName(s("TabSheet4"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(heading("الغيــــــاب", page));
    DBGrid5 = new ui::DbGrid(&d.S_AbsEleves, page);
    DBGrid5->setObjectName(s("DBGrid5"));
    // hourCaptions() finds the hours by position: these three columns take indexes 0 to 2, C1 to
    // C8 take 3 to 10, and Cose and ABS follow at 11 and 12. A column added before C1 would shift
    // the captions.
    QList<ui::GridColumn> columns = {{s("DateAbs"), s("التاريخ من"), 80},
                                     {s("DateFin"), s("التاريخ إلى"), 80},
                                     {s("NombreJ"), s("المدة"), 45}};
    // The titles stay empty here because they come from the preferences, through hourCaptions().
    for (int h = 1; h <= 8; ++h)
        columns.append({QStringLiteral("C%1").arg(h), QString(), 40});
    columns.append({s("Cose"), s("السبب"), 70});
    columns.append({s("ABS"), s("المبرر"), 65});
    DBGrid5->setColumns(columns);
    DBGrid5->setOptions(DBGrid5->options() | ui::DbGrid::RowSelect);
    DBGrid5->setReadOnly(true);
    addColorTarget(DBGrid5);
    // With stretch 3 against 2 for the notices, the absences get about three fifths of the height
    // the two grids share.
    layout->addWidget(DBGrid5, 3);
    auto *absenceButtons = new QHBoxLayout;
    SCButton5 = pageButton("SCButton5", "جـديـــد Ins", page);
    SCButton6 = pageButton("SCButton6", "تغـــيير", page);
    SCButton7 = pageButton("SCButton7", "حــــذف", page);
    SCButton8 = pageButton("SCButton8", "طباعات", page);
    for (QPushButton *b : {SCButton5, SCButton6, SCButton7, SCButton8}) {
        absenceButtons->addWidget(b);
        addColorTarget(b);
    }
    absenceButtons->addStretch(1);
    layout->addLayout(absenceButtons);

    DBGrid4 = new ui::DbGrid(&d.S_Avis, page);
    DBGrid4->setObjectName(s("DBGrid4"));
    DBGrid4->setColumns({{s("NumAvis"), s("رقم الإشعار"), 100},
                         {s("DateAvis"), s("تاريخ الإشعار"), 100},
                         {s("Avis"), s("نوع الإشعار"), 180}});
    DBGrid4->setOptions(DBGrid4->options() | ui::DbGrid::RowSelect);
    // Notices are changed through the dialog of SCButton9Click() and SCButton10Click(), not in the
    // grid.
    DBGrid4->setReadOnly(true);
    addColorTarget(DBGrid4);
    layout->addWidget(DBGrid4, 2);
    auto *noticeButtons = new QHBoxLayout;
    SCButton9 = pageButton("SCButton9", "جـديـــد", page);
    SCButton10 = pageButton("SCButton10", "تغـــيير", page);
    SCButton11 = pageButton("SCButton11", "حــــذف", page);
    SCButton12 = pageButton("SCButton12", "طباعات", page);
    for (QPushButton *b : {SCButton9, SCButton10, SCButton11, SCButton12}) {
        noticeButtons->addWidget(b);
        addColorTarget(b);
    }
    noticeButtons->addStretch(1);
    layout->addLayout(noticeButtons);

    // The array copies the button pointers, so it must come after all eight buttons have been
    // created.
    const std::pair<QPushButton *, void (Televe1::*)()> handlers[] = {
        {SCButton5, &Televe1::SCButton5Click},   {SCButton6, &Televe1::SCButton6Click},
        {SCButton7, &Televe1::SCButton7Click},   {SCButton8, &Televe1::SCButton8Click},
        {SCButton9, &Televe1::SCButton9Click},   {SCButton10, &Televe1::SCButton10Click},
        {SCButton11, &Televe1::SCButton11Click}, {SCButton12, &Televe1::SCButton12Click}};
    for (const auto &[b, handler] : handlers) {
        // The handler is copied into the lambda under its own name: C++17 does not allow a
        // structured binding to be captured directly, and the array is gone by the time a click
        // arrives.
        connect(b, &QPushButton::clicked, this, ui::guard([this, handler = handler] {
                    (this->*handler)();
                }, this));
    }
    // The absence statement is offered once its report is given.
    SCButton8->setEnabled(pupils::hasReportForm(s("TSC_Etat011.QuickRep2")));

    Action10 = new QAction(this);
    Action10->setObjectName(s("Action10"));
    Action10->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    Action10->setShortcutContext(Qt::WindowShortcut);
    // No button triggers this action; adding it to the form is what makes its shortcut work, and
    // the window context makes it valid whichever page is shown.
    addAction(Action10);
    connect(Action10, &QAction::triggered, this, ui::guard([this] { Action10Execute(); }, this));
    return page;
}

// Leaves the titles as they are when the preferences are closed or empty.
void Televe1::hourCaptions()
{
    TData1 &d = *Data1;
    if (!d.Prefers.isActive() || d.Prefers.isEmpty())
        return;
    for (int h = 1; h <= 8; ++h) {
        // Hour 1 is column 3 and hour 8 is column 10, after the two dates and the duration, and
        // they take their titles from H1 to H8.
        DBGrid5->column(2 + h).title = d.Prefers.field(QStringLiteral("H%1").arg(h)).asString();
    }
    // The titles were written straight into the column objects, so the grid is told once, after
    // the last of them.
    DBGrid5->updateColumns();
}
