// The main window: its pages, its band of buttons and summary, the start and the close.
#include "daily_report/Main1.h"

#include "daily_report/BaseFolder.h"
#include "daily_report/Commands.h"
#include "daily_report/DataModule1.h"
#include "platform/db/Db.h"
#include "platform/sys/Machine.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ScreenRoom.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace daily_report {

// Starts null and is not set by the constructor, so it must be assigned before other code reaches
// the window through it.
TMain1 *Main1 = nullptr;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Columns are read-only unless the last argument says otherwise. On the pupils' grid only the
// notice, the cause and the remarks are opened to typing this way.
ui::GridColumn col(const char *field, const char *title, int width = 0, bool readOnly = true)
{
    ui::GridColumn column{QString::fromUtf8(field), QString::fromUtf8(title), width};
    column.readOnly = readOnly;
    return column;
}

} // namespace

// Builds the whole window but opens no data; FormCreate does that afterwards. DataModule1 must
// exist already, as the builders bind grids and boxes to its data sources.
TMain1::TMain1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("TMain1"));
    setWindowTitle(u("التقرير اليومي للمستشارية"));
    setWindowFlags(Qt::Window);
    resize(QSize(1240, 740).boundedTo(ui::screenRoom(*this)));

    // The pages take what height the band leaves: on a 1280 x 800 or 1366 x 768 screen both
    // show whole. Not maximised, the window opens within the screen's room.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u("PageControl1"));
    // The boarding page's cells are more than a laptop under a taskbar holds over the band:
    // there the page scrolls (it follows the focus), the band staying in sight.
    auto *boarding = new QScrollArea(this);
    boarding->setObjectName(u("BoardingScroll"));
    boarding->setFrameShape(QFrame::NoFrame);
    boarding->setWidgetResizable(true);
    boarding->setFocusPolicy(Qt::NoFocus);
    QWidget *boardingPage = buildBoardingPage();
    boarding->setWidget(boardingPage);
    // The order of the tabs matters: FormCreate selects the teachers' page by its index, 4.
    PageControl1->addTab(boarding, u("النظام الداخلي و النصف داخلي"));
    PageControl1->addTab(buildPupilsPage(), u("قائمة التلاميذ الغائبين"));
    PageControl1->addTab(buildClassPage(), u("غيابات التلاميذ"));
    PageControl1->addTab(buildAssistantsPage(), u("غيابات المساعدين التربويين"));
    PageControl1->addTab(buildTeachersPage(), u("غيابات و تأخرات الأساتذة"));
    layout->addWidget(PageControl1, 1);
    layout->addWidget(buildBand());
    ProgressBar1 = new ui::Gauge(this);
    ProgressBar1->setObjectName(u("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(10);
    layout->addWidget(ProgressBar1);
    // The boarding page as tall as its cells where the screen has the room: it scrolls only
    // where the window would otherwise pass the screen.
    const int spare = ui::screenRoom(*this).height() - layout->totalMinimumSize().height();
    // Measured once the band and the gauge are in the layout, so their heights are counted. With
    // cells 400 high, a hint of 80 and 200 to spare, the minimum is 280 and the page scrolls; with
    // 400 to spare it is the full 400. A negative spare counts as 0, so the minimum is not pushed
    // under the hint.
    boarding->setMinimumHeight(std::min(boardingPage->minimumSizeHint().height(),
                                        boarding->minimumSizeHint().height() + std::max(0, spare)));
    // Shown maximised; restored, it comes back whole on the screen, its title bar in sight.
    if (const QScreen *screen = this->screen())
        ui::centreInRoom(*this, screen->availableGeometry());
    // Comes last because it goes through buttons that buildBand and buildButtons have just
    // created.
    enableCommands();
}

TMain1::~TMain1() = default;

// The grid itself is the page, and its editable columns write to the same lines that the printed
// list of absent pupils reads.
QWidget *TMain1::buildPupilsPage()
{
    TDataModule1 &m = *DataModule1;
    DBGrid1 = new ui::DbGrid(&m.S_Qnl_Ligne, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({col("Mat", "الرمز", 60), col("Nom", "اللقب", 110),
                         col("PreNom", "الإسم", 110), col("Class", "القسم", 60),
                         col("DateAbs", "تاريخ الغياب", 85), col("Dure", "المدة", 60),
                         col("Avis", "الإشعار", 100, false), col("Cose", "سبب الغياب", 110, false),
                         col("Obs", "ملاحظات", 220, false)});
    addColorTarget(DBGrid1);
    return DBGrid1;
}

// Only the empty frame is made here. The panels depend on the levels of the school, which are
// known once it is open, and layOutLevels adds them then.
QWidget *TMain1::buildClassPage()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    m_classes = new QWidget(scroll);
    m_classes->setObjectName(u("ClassPanels"));
    m_classesLayout = new QVBoxLayout(m_classes);
    // The layout is already on the widget at this point: QScrollArea needs it before setWidget, or
    // what is added later would not show.
    scroll->setWidget(m_classes);
    return scroll;
}

QWidget *TMain1::buildAssistantsPage()
{
    TDataModule1 &m = *DataModule1;
    DBGrid2 = new ui::DbGrid(&m.S_AbsAdj, this);
    DBGrid2->setObjectName(u("DBGrid2"));
    DBGrid2->setColumns({col("Mat", "الرمز", 60), col("Nom", "اللقب", 120),
                         col("Prenom", "الإسم", 120), col("Justif", "نوع الغياب", 100),
                         col("Type", "السبب", 100), col("Dicision", "القرار", 110),
                         col("TPLabel", "فترة الغياب", 100)});
    // Added to the options already set, so the grid keeps its others.
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    DBGrid2->setReadOnly(true);
    addColorTarget(DBGrid2);
    return DBGrid2;
}

QWidget *TMain1::buildTeachersPage()
{
    TDataModule1 &m = *DataModule1;
    DBGrid3 = new ui::DbGrid(&m.S_Qnl_Pers, this);
    DBGrid3->setObjectName(u("DBGrid3"));
    QList<ui::GridColumn> columns{col("MAT", "الرمز", 50), col("Nom", "اللقب", 110),
                                  col("Prenom", "الإسم", 110)};
    // The three columns before this loop put C1 to C8 at positions 3 to 10, and FormCreate counts
    // on that when it replaces the plain numbers 1 to 8 by the school's own titles. A column
    // inserted before them shifts that mapping.
    for (int k = 1; k <= 8; ++k)
        columns << ui::GridColumn{u("C") + QString::number(k), QString::number(k), 75};
    columns << col("Type2", "السبب", 110);
    DBGrid3->setColumns(columns);
    DBGrid3->setOptions(DBGrid3->options() | ui::DbGrid::RowSelect);
    DBGrid3->setReadOnly(true);
    addColorTarget(DBGrid3);
    return DBGrid3;
}

// Builds the strip under the pages from left or right as the layout direction has it: the
// calendar, the middle part, the remarks, then the buttons. The middle and the remarks share the
// spare width 3 to 2, the other two keep their own. DBEdit1 and the three memos work on one data
// source, S_QUENIL, hence on one record.
QWidget *TMain1::buildBand()
{
    TDataModule1 &m = *DataModule1;
    auto *band = new QWidget(this);
    auto *layout = new QHBoxLayout(band);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *calendar = new QVBoxLayout;
    PlannerCal1 = new ui::MonthCalendar(band);
    PlannerCal1->setObjectName(u("PlannerCal1"));
    // The tallest of the band: a point smaller, it leaves the pages their height.
    QFont small = PlannerCal1->font();
    // A size of 9 becomes 8, and 8 stays. A font set in pixels reports -1 as its point size and is
    // left alone by the same test.
    if (small.pointSizeF() > 8) {
        small.setPointSizeF(small.pointSizeF() - 1);
        PlannerCal1->setFont(small);
    }
    calendar->addWidget(PlannerCal1);
    Voir = new QPushButton(u("معاينة"), band);
    Voir->setObjectName(u("Voir"));
    addColorTarget(Voir);
    calendar->addWidget(Voir);
    calendar->addStretch(1);
    layout->addLayout(calendar);
    connect(Voir, &QPushButton::clicked, this, ui::guard([this] { VoirClick(); }, this));
    connect(PlannerCal1, &ui::MonthCalendar::dateDoubleClicked, this,
            ui::guard([this] { VoirClick(); }, this));

    // The prints, the report number and the summary one over the other, the three remarks one
    // over the other beside them: the band is no taller than the calendar.
    auto *middle = new QVBoxLayout;
    auto *prints = new QHBoxLayout;
    // Makes one print button and stores it in the member passed by reference. It starts disabled,
    // as no view exists yet. Its object name must be the handler's name without "Click", because
    // enableCommands rebuilds the command from it.
    const auto printButton = [&](QPushButton *&button, const char *name, const char *caption,
                                 const char *handler) {
        button = new QPushButton(u(caption), band);
        button->setObjectName(QString::fromLatin1(name));
        button->setEnabled(false);
        addColorTarget(button);
        prints->addWidget(button);
        // Copied into the click handler, since the locals of this lambda are gone by the time of a
        // click. The command is looked up by name only then, so it may be wired after the window
        // is built.
        const QString command = QString::fromLatin1(handler);
        connect(button, &QPushButton::clicked, this,
                ui::guard([command] { runCommand(command); }, this));
    };
    printButton(SpeedButton3, "SpeedButton3", "    طباعة (خارجي)     ", "SpeedButton3Click");
    printButton(SCButton3, "SCButton3", "   طباعة  (ن.داخلي)   ", "SCButton3Click");
    printButton(SpeedButton4, "SpeedButton4", "قائمة التلاميذ الغائبين", "SpeedButton4Click");
    printButton(SCButton002, "SCButton002", "المرافق", "SCButton002Click");
    middle->addLayout(prints);

    auto *number = new QHBoxLayout;
    number->addWidget(new QLabel(u("الرقم التقرير :"), band));
    DBEdit1 = new ui::DbEdit(&m.S_QUENIL, u("Num"), band);
    DBEdit1->setObjectName(u("DBEdit1"));
    DBEdit1->setMaximumWidth(90);
    number->addWidget(DBEdit1);
    number->addStretch(1);
    middle->addLayout(number);
    // The zero timer runs from the event loop, after the other slots of this signal have finished.
    // With this window as its context, the call is dropped if the window is destroyed first.
    connect(DBEdit1, &QLineEdit::editingFinished, this, [this] {
        // After the control has written what was typed.
        QTimer::singleShot(0, this, ui::guard([this] { DBEdit1Exit(); }, this));
    });
    middle->addWidget(buildSummary(), 1);
    layout->addLayout(middle, 3);

    auto *remarks = new QVBoxLayout;
    remarks->setSpacing(2);
    // Makes one titled remark box bound to a field of the day's record. The height limits of 30
    // and 70 keep three boxes stacked without the band growing over the pages.
    const auto remark = [&](ui::DbMemo *&memo, const char *name, const char *caption,
                            const char *field) {
        auto *box = new QGroupBox(u(caption), band);
        auto *boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(4, 2, 4, 4);
        memo = new ui::DbMemo(&m.S_QUENIL, QString::fromLatin1(field), box);
        memo->setObjectName(QString::fromLatin1(name));
        memo->setMinimumHeight(30);
        memo->setMaximumHeight(70);
        boxLayout->addWidget(memo);
        remarks->addWidget(box);
    };
    remark(DBMemo3, "DBMemo3", "ملاحظات المشرف العام للتربية", "Obs3");
    remark(DBMemo4, "DBMemo4", "قرارات مدير المؤسسة", "Obs4");
    remark(DBMemo2, "DBMemo2", "قرارات الناظر", "Obs2");
    layout->addLayout(remarks, 2);
    layout->addWidget(buildButtons());
    return band;
}

// Leaves an empty grid for the same reason as the class page: its cells follow the school's levels
// and are set by layOutLevels.
QWidget *TMain1::buildSummary()
{
    m_summary = new QWidget(this);
    m_summary->setObjectName(u("Summary"));
    m_summaryLayout = new QGridLayout(m_summary);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(1);
    return m_summary;
}

// The four upper buttons run commands by name and follow the same naming rule as the prints. The
// exit button calls its method directly, so it needs no wiring and enableCommands does not touch
// it.
QWidget *TMain1::buildButtons()
{
    auto *buttons = new QWidget(this);
    auto *layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](QPushButton *&target, const char *name, const char *caption,
                            const char *handler) {
        target = new QPushButton(u(caption), buttons);
        target->setObjectName(QString::fromLatin1(name));
        addColorTarget(target);
        layout->addWidget(target);
        const QString command = QString::fromLatin1(handler);
        connect(target, &QPushButton::clicked, this,
                ui::guard([command] { runCommand(command); }, this));
    };
    button(SpeedButton5, "SpeedButton5", "غياب الأساتذة", "SpeedButton5Click");
    button(SpeedButton7, "SpeedButton7", "غياب م. لتربويين", "SpeedButton7Click");
    button(SpeedButton8, "SpeedButton8", "غياب التلاميذ", "SpeedButton8Click");
    button(SCButton8, "SCButton8", "شهادة مدرسية", "SCButton8Click");
    layout->addStretch(1);
    SpeedButton1 = new QPushButton(u("خروج (Esc)"), buttons);
    SpeedButton1->setObjectName(u("SpeedButton1"));
    addColorTarget(SpeedButton1);
    layout->addWidget(SpeedButton1);
    connect(SpeedButton1, &QPushButton::clicked, this,
            ui::guard([this] { SpeedButton1Click(); }, this));
    return buttons;
}

// Sets both groups of buttons anew from the current state, so it can be called at any time once
// the window is built. SpeedButton5, for example, is enabled when "SpeedButton5Click" is wired.
void TMain1::enableCommands()
{
    // A command another window brings is offered once that window is there.
    for (QPushButton *button : {SpeedButton5, SpeedButton7, SpeedButton8, SCButton8}) {
        button->setEnabled(
            isWired(button->objectName() + QStringLiteral("Click")));
    }
    // The prints need a view as well as their wiring, so this must run again after m_viewed
    // changes for them to become available.
    for (QPushButton *button : {SpeedButton3, SCButton3, SpeedButton4, SCButton002})
        button->setEnabled(m_viewed && isWired(button->objectName() + QStringLiteral("Click")));
}

// Wiring can change while another window is in front, so the buttons are brought up to date when
// this one is activated.
void TMain1::formActivate()
{
    enableCommands();
}

// The steps depend on each other: the base folder says where the school is, and the hour titles
// and level panels are read from its tables. A failure returns its reason at once, leaving the
// calendar and the panels as they were.
QString TMain1::FormCreate(const QString &workingFolder)
{
    PageControl1->setCurrentIndex(4);
    sys::setKeyboardLayout(QStringLiteral("00000401"));
    const BaseFolder base = readBaseFolder(workingFolder);
    if (!base.error.isEmpty())
        return base.error;
    TDataModule1 &m = *DataModule1;
    try {
        m.openSchool(base.dataFolder);
    } catch (const db::Error &e) {
        // Only database errors become a message for the caller; an exception of another type
        // passes through.
        return u("تعذر فتح قاعدة بيانات المؤسسة : ") + e.message();
    }
    // Without a preferences record the columns keep their numbers as titles.
    if (!m.Prefers.isEmpty()) {
        for (int k = 0; k < 8; ++k) {
            // k = 0 puts H1 on column 3, which shows C1, and k = 7 puts H8 on column 10, which
            // shows C8.
            DBGrid3->column(3 + k).title = m.Prefers.field(u("H") + QString::number(k + 1))
                                               .asString();
        }
        // The titles were changed in place on the columns, so the grid is told once, after the
        // loop.
        DBGrid3->updateColumns();
    }
    PlannerCal1->setSelectedDate(QDate::currentDate());
    // The panels of the school's levels, empty until the first view.
    QList<LevelFigures> levels;
    // Walks the table from its first row, leaving its cursor at the end. One entry is made per row
    // with only the level number filled in, which is enough to lay out the cells.
    for (m.Divs.first(); !m.Divs.eof(); m.Divs.next()) {
        LevelFigures level;
        level.niv = int(m.Divs.field(u("Niv")).asInteger());
        levels << level;
    }
    layOutLevels(levels);
    return {};
}

// Posts only a record that is open and being edited, so leaving the number box without a change
// writes nothing.
void TMain1::DBEdit1Exit()
{
    db::Table &report = DataModule1->QUENIL;
    if (report.isActive() && report.isEditing())
        report.post();
}

// Works in two steps whose order matters: the boxes first hand their text to the record, then
// storeDay stores the record. Stored the other way round, the text still in a box would be left
// out.
bool TMain1::storeTyping(const QString &again)
{
    TDataModule1 &m = *DataModule1;
    try {
        m.S_QUENIL.notifyUpdateData();
    } catch (const db::Abort &) {
        // No message is shown from here on a refusal, and storeDay is not tried with a
        // half-updated record.
        return false;
    }
    // An empty text means stored. Otherwise it is the reason, shown with the caller's advice on
    // the line below.
    const QString notStored = m.storeDay();
    if (notStored.isEmpty())
        return true;
    ui::interaction().message(notStored + u("\n") + again, ui::Icon::Warning, {ui::Button::Ok},
                              this);
    return false;
}

// Last attempt to store the day before leaving. Returning without touching action lets the close
// go on; None stops it.
void TMain1::formClose(CloseAction &action)
{
    const QString notStored = DataModule1->storeDay();
    if (notStored.isEmpty())
        return;
    // The window stays: the record now shows what the other workstation stored, and what was
    // typed here can be typed again before leaving.
    ui::interaction().message(
        notStored + u("\nأعد كتابة ما لم يحفظ، ثم أغلق البرنامج من جديد."), ui::Icon::Warning,
        {ui::Button::Ok}, this);
    action = CloseAction::None;
}

// Goes through close() rather than ending the program directly, so formClose can still keep the
// window open when the day is not stored.
void TMain1::SpeedButton1Click()
{
    close();
}

// Read straight from the calendar, so it follows the selection at once, even when the figures
// shown still belong to an earlier view.
QDate TMain1::reportDate() const
{
    return PlannerCal1->selectedDate();
}

// Moves the calendar's selection and makes no view itself; to have the figures of the new date,
// VoirClick has to be called afterwards.
void TMain1::setReportDate(const QDate &date)
{
    PlannerCal1->setSelectedDate(date);
}

} // namespace daily_report
