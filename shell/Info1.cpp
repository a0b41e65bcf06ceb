/*
 * Drives the year-end transition: the buttons call the steps in yearend, and this window decides
 * whether a step may run, puts the cursors to rest around it, rereads them and tells the result.
 * What is done is asked of the school's database each time and not remembered here, so closing the
 * window loses nothing. F8 goes the other way and copies a saved year folder over the data folder.
 * Data1 and Main1 must both exist before the window is made.
 */
#include "shell/Info1.h"

#include "data/Data1.h"
#include "platform/db/DataFolder.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Table.h"
#include "platform/sys/Paths.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Archives1.h"
#include "shell/DataCopies.h"
#include "shell/Main1.h"
#include "shell/Main1_commands.h"
#include "shell/Main1_commands_prepared.h"
#include "shell/YearEnd.h"
#include "shell/save1.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Both hooks are static and empty until assigned, so one assignment serves every window of this
// type. showSteps() reads them when it enables the buttons: a hook set while the window is open
// shows only at its next call.
std::function<void(TInfo1 &, int)> TInfo1::classFormation;
std::function<void(TInfo1 &)> TInfo1::finalRegistration;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

using yearend::Step;

const char *const succeeded = "العملية تمت بنجاح";
// The class formation's own window, when its folder has given it.
const char *const classFormationWindow = "TFormation1";

void tell(QWidget *window, const QString &text, ui::Icon icon = ui::Icon::None)
{
    ui::interaction().message(text, icon, {ui::Button::Ok}, window);
}

// A step that stopped: nothing of it was stored.
void tellNothingChanged(QWidget *window, const std::exception &e)
{
    tell(window, s("لم تتم العملية، ولم يتغير شيء في البيانات:\n") + ui::errorText(e),
         ui::Icon::Error);
}

QStringList instructions()
{
    return {QString(),
            s("1 - التأكد من سلامة قاعدة البيانات (المفتاح F7 في النافذة الرئيسية)"),
            QString(),
            s("2 - بعد تسجيل تلاميذ السنة الخامسة أبتدائي"),
            QString(),
            s("3 - التأكد من صحة الأرقام في الجدول "),
            s("     (المعيدون/المنتقلون/الموجهون)"),
            QString(),
            s("4 - نقوم بحفظ البيانات الحالية في"),
            s("     الأرشيق 2019-2020      ( زر رقم 1 )"),
            QString(),
            s("5 - ثم القيام بمراحل الإنتقال وتشكيل الأفواج"),
            s("    وفتح موسم دراسي جديد 2020-2021"),
            s("    ( زر رقم من 2 إلى 5 )"),
            QString(),
            s("ملاحظة :  حذاري من التكرار"),
            QString(),
            s("6 - في حال وقوع أي خلل أو إرتكاب خطأ ما يمكن "),
            s("التراجع عن كل العمليات بالضغط على الزر (F8)  ")};
}

// Read-only is set per column, so that a grid can mix shown and editable fields, as DBGrid2 does.
ui::GridColumn column(const char *field, const char *title, bool readOnly)
{
    ui::GridColumn c{s(field), s(title), 80};
    c.readOnly = readOnly;
    return c;
}

// A pupil's picture is deleted only inside the pupils' picture folder, whatever path the
// record stores.
void deletePhoto(const QString &stored)
{
    // Keeps only the last part of the stored path: "C:\old\12.jpg" becomes "C:/old/12.jpg", then
    // "12.jpg". The backslashes are turned first because Qt does not split on them on every
    // platform.
    const QString name = QFileInfo(QString(stored).replace('\\', '/')).fileName();
    // These names would point at the folder itself or its parent, not at a picture.
    if (name.isEmpty() || name == s("..") || name == s("."))
        return;
    try {
        // The result is ignored and exceptions are swallowed: the promotion is already stored when
        // this runs, and a picture left behind must not make it look failed.
        QFile::remove(sys::resolvePath(Main1->Memo1 + s("\\PHOTOS\\ELEVES\\") + name));
    } catch (const std::exception &) {
    }
}

} // namespace

TInfo1::TInfo1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Info1"));
    setWindowTitle(s("عملية الإنتقال"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;

    auto *layout = new QHBoxLayout(this);
    auto *steps = new QVBoxLayout;
    layout->addLayout(steps, 3);

    DBGrid1 = new ui::DbGrid(&d.S_Divs, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({column("Label", "المستوى", true), column("Finich", "المسجلون", true),
                         column("Pass", "منتقلون", true), column("Redoub", "معيدون", true),
                         column("Renv", "موجهون", true)});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setFixedHeight(150);
    steps->addWidget(DBGrid1);
    addColorTarget(DBGrid1);

    // Takes the member pointer by reference and sets it. Without a layout of its own the button
    // goes into the main column; the four level buttons pass the column inside Panel1.
    const auto button = [this, steps](QPushButton *&b, const char *name, const char *caption,
                                      QLayout *into = nullptr) {
        b = new QPushButton(s(caption), this);
        b->setObjectName(s(name));
        (into ? into : static_cast<QLayout *>(steps))->addWidget(b);
        addColorTarget(b);
    };
    button(BT1, "BT1", "1 - حفظ البيانات الحالية");
    button(BT2, "BT2", "2 - الإنتقــــــــــال");

    Panel1 = new QGroupBox(s("3 - إعادة تنضيم الأقسام"), this);
    Panel1->setObjectName(s("Panel1"));
    auto *forming = new QHBoxLayout(Panel1);
    auto *levels = new QVBoxLayout;
    forming->addLayout(levels);
    button(SCButton2, "SCButton2", "إعادة تشكيل أقسام 4 متوسط", levels);
    button(SCButton1, "SCButton1", "إعادة تشكيل أقسام 3 متوسط", levels);
    button(SCButton3, "SCButton3", "إعادة تشكيل أقسام 2 متوسط", levels);
    button(SCButton4, "SCButton4", "إعادة تشكيل أقسام 1 متوسط", levels);
    // On the same source as DBGrid1, so both grids show the same records and share the current
    // row. Only the Div column can be edited.
    DBGrid2 = new ui::DbGrid(&d.S_Divs, Panel1);
    DBGrid2->setObjectName(s("DBGrid2"));
    DBGrid2->setColumns({column("Label", "المستوى", true), column("Div", "الأفواج", false)});
    DBGrid2->setFixedWidth(200);
    forming->addWidget(DBGrid2);
    steps->addWidget(Panel1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(s("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    steps->addWidget(ProgressBar1);

    button(BT4, "BT4", "4 - التسجيل النهائي لأقسام السنة الأولى متوسط");
    button(BT5, "BT5", "5 - فتح موسم دراسي جديد");
    button(BT6, "BT6", "غلـــــــــــــــق (Esc)");

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(s("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(instructions().join('\n'));
    Memo1->setMinimumWidth(330);
    layout->addWidget(Memo1, 2);

    Action1 = new QAction(this);
    Action1->setObjectName(s("Action1"));
    Action1->setShortcut(Qt::Key_F8);
    Action1->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only once its action belongs to a widget; with the window context F8 then
    // fires whichever control of this window has the focus.
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, ui::guard([this] { Action1Execute(); }, this));

    connectButton(BT1, [this] { BT1Click(); });
    connectButton(BT2, [this] { Sys5(); });
    connectButton(BT5, [this] { BT5Click(); });
    connectButton(BT6, [this] { BitBtn4Click(); }, ui::ModalResult::Cancel);
    // The numbers in the button names do not follow the levels: SCButton2 is level 4 and SCButton4
    // is level 1.
    const std::pair<QPushButton *, int> formers[] = {
        {SCButton2, 4}, {SCButton1, 3}, {SCButton3, 2}, {SCButton4, 1}};
    for (const auto &[b, level] : formers) {
        // The hook is tested at the click and not here, so one assigned later is still used. The
        // level is copied into a capture of its own because C++17 lambdas cannot capture a
        // structured binding.
        connectButton(b, [this, level = level] {
            if (classFormation)
                classFormation(*this, level);
            else
                openClassFormation();
        });
    }
    connectButton(BT4, [this] {
        if (finalRegistration)
            finalRegistration(*this);
        else
            openClassFormation();
    });
    showSteps();
}

TInfo1::~TInfo1() = default;

// Enables each button by its own step alone, not by the one before it: the promotion button can be
// enabled while the year is not saved yet, and mayRun() then refuses the click with the reason.
// Call it again whenever the recorded steps may have changed.
void TInfo1::showSteps()
{
    db::Database &school = Data1->Data;
    const int year = yearend::schoolYear(school);
    BT1->setEnabled(!yearend::isDone(school, year, Step::Save));
    BT2->setEnabled(!yearend::isDone(school, year, Step::Promotion));
    BT5->setEnabled(!yearend::isDone(school, year, Step::NewYear));
    const bool window = shell::commandWindow(s(classFormationWindow)) != nullptr;
    for (QPushButton *b : {SCButton1, SCButton2, SCButton3, SCButton4})
        b->setEnabled(classFormation || window);
    BT4->setEnabled(finalRegistration || window);
}

// Opens the registered class formation window modally and deletes it on return. Does nothing when
// no such window is registered or no form comes back.
void TInfo1::openClassFormation()
{
    const shell::CommandWindow *window = shell::commandWindow(s(classFormationWindow));
    if (!window)
        return;
    std::unique_ptr<ui::Form> form(window->form());
    if (!form)
        return;
    // Preparing is optional and must come before the form is shown; the name passed tells it which
    // command opened the form.
    if (window->prepare)
        window->prepare(*form, s("CLOTUREClick"));
    form->showModal();
    // The window may have changed the school's data, so the buttons are worked out again.
    showSteps();
}

// The first test that fails gives its message and ends the check. Saving needs no earlier step,
// promotion needs the save, and the new year needs the promotion; the save is not asked for again
// there, since promotion could not have passed this check without it.
bool TInfo1::mayRun(Step step)
{
    if (Main1->ModeArchive == 1) {
        tell(this, s("عملية الإنتقال تجري على السنة الدراسية الحالية: اخرج من الأرشيف أولا"));
        return false;
    }
    db::Database &school = Data1->Data;
    const int year = yearend::schoolYear(school);
    if (yearend::isDone(school, year, step)) {
        tell(this, s("هذه المرحلة أنجزت من قبل لهذه السنة الدراسية، ولا تعاد"));
        // The click came from a button that was still enabled for a finished step, so the buttons
        // are brought up to date.
        showSteps();
        return false;
    }
    if (step == Step::Promotion && !yearend::isDone(school, year, Step::Save)) {
        tell(this, s("احفظ البيانات الحالية أولا (الزر رقم 1)"));
        return false;
    }
    if (step == Step::NewYear && !yearend::isDone(school, year, Step::Promotion)) {
        tell(this, s("قم بالإنتقال أولا (الزر رقم 2)"));
        return false;
    }
    return true;
}

void TInfo1::reread()
{
    TData1 &d = *Data1;
    for (db::Dataset *dataset : d.datasets()) {
        // Closed datasets stay closed, and those on another database are left alone, since a step
        // changes only the school's.
        if (dataset->isActive() && dataset->database() == &d.Data)
            dataset->refresh();
    }
    if (Main1->Societe.isActive())
        Main1->Societe.refresh();
}

// The counting works on the database itself, so the open cursors must be read again before the
// grids can show the new numbers.
void TInfo1::BT0Click()
{
    yearend::countDecisions(Data1->Data);
    reread();
    Data1->Divs.first();
}

// Asks for the two years, copies the data into the folder named by them, and locks the button only
// at the end. Cancelling the dialog or a failed archive leaves the button enabled, so the step can
// be tried again.
void TInfo1::BT1Click()
{
    if (!mayRun(Step::Save))
        return;
    {
        // Made and released here: the copy into the year folder.
        std::unique_ptr<Tsave1> save = std::make_unique<Tsave1>(this);
        if (save->showModal() != ui::ModalResult::Ok)
            return;
        // The years are read from the dialog's edits, so the dialog must still exist here.
        const QString folder = shell::yearFolder(Main1->Memo1, save->Edit1->text(),
                                                 save->Edit2->text());
        try {
            yearend::archiveYear(Data1->Data, Main1->Memo1, folder, QDateTime::currentDateTime());
        } catch (const std::exception &e) {
            tell(this, s("تعذر إنشاء أرشيف السنة الدراسية:\n") + ui::errorText(e), ui::Icon::Error);
            return;
        }
    }
    Data1->Societe.edit();
    Data1->Societe.post();
    BT1->setEnabled(false);
}

// Promotion in a fixed order: safety copy, pupil and grade tables closed, promotion, tables opened
// again, cursors reread, pictures deleted. The two failure exits differ in what they must put
// back.
void TInfo1::Sys5()
{
    if (!mayRun(Step::Promotion))
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    // A copy of the data as it stands, before any pupil is touched.
    try {
        db::copyDataFolder(Main1->Memo1 + s("\\DATA"),
                           Main1->Memo1 + s("\\SAVE") + yearend::safetyStamp(QDateTime::currentDateTime()));
    } catch (const std::exception &) {
        // The three tables are not closed yet, so this exit has none to reopen. Without a copy the
        // promotion does not start.
        tell(this, s("L'Opération a Echouée !"), ui::Icon::Error);
        return;
    }
    for (db::Dataset *dataset : {&d.eleves, &d.Notes, &d.Note_Lig})
        dataset->close();
    yearend::Promotion done;
    try {
        done = yearend::promote(d, *Main1);
    } catch (const std::exception &e) {
        // Passes over the three tables, which are still closed here; opening them below reads them
        // afresh.
        reread();
        for (db::Dataset *dataset : {&d.Note_Lig, &d.Notes, &d.eleves})
            dataset->open();
        tellNothingChanged(this, e);
        return;
    }
    // Opened in the reverse of the closing order, as on the failure path.
    for (db::Dataset *dataset : {&d.Note_Lig, &d.Notes, &d.eleves})
        dataset->open();
    reread();
    // Deleted files cannot be rolled back, so the pictures go only after the promotion has
    // returned without an exception.
    for (const QString &photo : done.photos)
        deletePhoto(photo);
    BT2->setEnabled(false);
    tell(this, s(succeeded), ui::Icon::Confirmation);
}

// Follows the pattern of Sys5() without a safety copy of its own. The cursors are reread on both
// paths, and the button is locked only after success.
void TInfo1::BT5Click()
{
    if (!mayRun(Step::NewYear))
        return;
    Main1->Desactive();
    try {
        yearend::openNewYear(Data1->Data);
    } catch (const std::exception &e) {
        reread();
        tellNothingChanged(this, e);
        return;
    }
    reread();
    BT5->setEnabled(false);
    tell(this, s(succeeded), ui::Icon::Confirmation);
}

// Empty on purpose: the window closes through the Cancel result given to connectButton().
void TInfo1::BitBtn4Click() {}

// Brings the saved year back over the current data. It does not go through mayRun(), so it can run
// whichever steps are done.
void TInfo1::Action1Execute()
{
    if (ui::interaction().message(s("هل تريد فعلا التراجع "), ui::Icon::Confirmation,
                                  {ui::Button::Yes, ui::Button::No}, this)
        != ui::Button::Yes) {
        return;
    }
    TData1 &d = *Data1;
    // The year folder this transition saved; else that of the school year ending in this
    // calendar year.
    QString folder = yearend::savedYearFolder(d.Data);
    if (folder.isEmpty()) {
        const int year = shell::today().year();
        // In 2020 this gives the folder of the years 2019 and 2020.
        folder = shell::yearFolder(Main1->Memo1, QString::number(year - 1),
                                   QString::number(year));
    }
    // Checked before anything is closed, so a missing archive leaves the open data as it was.
    if (!TArchives1::isArchive(folder)) {
        tell(this, s("لا توجد بيانات محفوظة في المجلد %1، فلم يسترجع شيء").arg(folder),
             ui::Icon::Warning);
        return;
    }
    Main1->Desactive();
    // The database's own files are about to be copied and then replaced, so it must not be open.
    d.Data.close();
    // The database has to be opened again after success and failure alike, so the outcome is kept
    // here and success is told only at the very end.
    bool restored = false;
    try {
        // What stands now is kept too, in case the return itself was a mistake.
        db::copyDataFolder(Main1->Memo1 + s("\\DATA"),
                           Main1->Memo1 + s("\\SAVE")
                               + yearend::safetyStamp(QDateTime::currentDateTime()));
        // Reached only when the copy of the current data succeeded; if that one throws, the data
        // folder is not overwritten.
        db::copyDataFolder(folder, Main1->Memo1 + s("\\DATA"));
        restored = true;
    } catch (const std::exception &e) {
        tell(this, s("لا يمكن إتمام العملية") + s("\n") + ui::errorText(e), ui::Icon::Error);
    }
    d.Data.open();
    Main1->Opendata(this);
    if (Main1->Societe.isActive())
        Main1->Societe.refresh();
    // The finished steps now come from the database just put in place, so steps done after the
    // save can become available again.
    showSteps();
    if (restored)
        tell(this, s(succeeded), ui::Icon::Confirmation);
}

void TInfo1::formClose(CloseAction &)
{
    // Divs belongs to the data module and outlives this window, so no filter may stay on it for
    // other users. Data1 may already be gone when the window closes.
    if (Data1)
        Data1->Divs.setFilter(QString());
}
