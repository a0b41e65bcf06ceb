/*
 * Shows the level-4 classes, their pupils and each pupil's grade lines, and lets the third-year
 * averages M3am be fetched from earlier years or typed. Both M3am editors start locked and open
 * together once the grade code is right. The grids stand on the shared tables of Data1, while the
 * grade lines belong to the window's own DataCalc. showPreviousYears prepares the shared tables,
 * runs the window modally and puts the level filter back afterwards.
 */
#include "orientation/PNotes21.h"

#include "data/Data1.h"
#include "grades/passe1.h"
#include "orientation/PreviousYears.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Quiet.h"
#include "platform/db/Field.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Counted from 0 in DBGrid3: the subject name is column 0 and M3am column 1. It must follow when
// the columns of that grid are reordered.
constexpr int AverageColumn = 1;

} // namespace

TPNotes21::TPNotes21(QWidget *parent)
    : ui::Form(parent)
{
    TData1 &d = *Data1;
    setObjectName(s("PNotes21"));
    setWindowTitle(s("نقاط السنوات السابقة"));
    setLayoutDirection(Qt::RightToLeft);
    setKeyPreview(true);
    auto *layout = new QVBoxLayout(this);

    ToolButton1 = new QPushButton(s("      تحضير      "), this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(ToolButton1);
    bar->addStretch(1);
    layout->addLayout(bar);

    auto *grids = new QHBoxLayout;
    DBGrid1 = new ui::DbGrid(&d.S_Classes2, this);
    DBGrid1->setColumns({{s("Class"), s("القسم"), 80}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMaximumWidth(160);
    addColorTarget(DBGrid1);
    // The classes with the order box and the searches under them.
    auto *classes = new QVBoxLayout;
    classes->addWidget(DBGrid1, 1);
    // Made with the default options, so both boxes go under the class list and the finder's own
    // layout is kept.
    Finder = new orientation::PupilOrderSearch(this);
    Finder->orderBox->setMaximumWidth(160);
    Finder->searchBox->setMaximumWidth(160);
    classes->addWidget(Finder->orderBox);
    classes->addWidget(Finder->searchBox);
    grids->addLayout(classes);

    DBGrid2 = new ui::DbGrid(&d.S_Table1, this);
    DBGrid2->setColumns({{s("Mat"), s("رقم التلميذ"), 70, true},
                         {s("Nom"), s("اللقب"), 110, true},
                         {s("Prenom"), s("الإسم"), 110, true}});
    DBGrid2->setOptions(DBGrid2->options() | ui::DbGrid::RowSelect);
    DBGrid2->setReadOnly(true);
    addColorTarget(DBGrid2);
    grids->addWidget(DBGrid2, 2);

    auto *right = new QVBoxLayout;
    DBGrid3 = new ui::DbGrid(&DataCalc.S_Note_Lig, this);
    DBGrid3->setColumns({{s("NomMatiere"), s("المــــــادة"), 150, true},
                         {s("M3am"), s("3 متوسط"), 60},
                         {s("MmA"), s("4 متوسط"), 60, true},
                         {s("MC"), s("م.طور 2"), 60, true}});
    // A click on the average is the request to type: while locked it brings up the code question,
    // and once open askCode returns at once.
    DBGrid3->onCellClick = [this](int column) {
        if (column == AverageColumn)
            askCode();
    };
    addColorTarget(DBGrid3);
    Finder->focusAfterMove = DBGrid3;
    right->addWidget(DBGrid3, 1);
    auto *sheet = new QHBoxLayout;
    sheet->addWidget(new QLabel(s("المعدل السنوي للسنة الثالثة متوسط :"), this));
    DBEdit1 = new ui::DbEdit(&d.S_Table1, s("M3am"), this);
    // The filter lets eventFilter catch the first click or key in this box while the averages are
    // locked.
    DBEdit1->installEventFilter(this);
    sheet->addWidget(DBEdit1);
    right->addLayout(sheet);
    grids->addLayout(right, 2);
    layout->addLayout(grids, 1);

    BitBtn1 = new QPushButton(s("             إغــــــــــــــــــــلاق            (Esc)"),
                              this);
    addColorTarget(BitBtn1);
    layout->addWidget(BitBtn1);

    connectButton(ToolButton1, [this] { ToolButton1Click(); });
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    // The window starts locked. This comes last because setEditable touches both DBGrid3 and
    // DBEdit1.
    setEditable(false);
}

TPNotes21::~TPNotes21()
{
    db::runQuietly([&] {
        DataCalc.Note_Lig.close();
    });
}

void TPNotes21::setEditable(bool editable)
{
    // The flag and the two editors change together, so that askCode and eventFilter agree with
    // what the widgets accept.
    m_editable = editable;
    DBGrid3->setReadOnly(!editable);
    DBEdit1->setFieldReadOnly(!editable);
}

bool TPNotes21::askCode()
{
    // Once the code was right it is not asked again for the life of the window. Any other answer
    // leaves the lock as it was.
    if (!m_editable && grades::askGradeCode(this) == grades::GradeCode::Right)
        setEditable(true);
    return m_editable;
}

bool TPNotes21::formKeyDown(QKeyEvent *event)
{
    return Finder->formKeyDown(event);
}

bool TPNotes21::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEdit1 && !m_editable
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)) {
        // The flag stays false when askCode throws inside the guard, so the event is swallowed
        // then too, just as after a wrong code.
        bool open = false;
        ui::runGuarded([&] { open = askCode(); }, this);
        if (!open)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TPNotes21::ToolButton1Click()
{
    TData1 &d = *Data1;
    // Edits being typed are posted first: the fetch writes to the same tables by SQL and the
    // refresh afterwards rereads them.
    for (db::Dataset *edited : std::initializer_list<db::Dataset *>{&DataCalc.Note_Lig, &d.Table1}) {
        if (edited->isActive() && edited->state() != db::State::Browse)
            edited->post();
    }
    const int ann1 = int(d.Societe.field(s("Ann1")).asInteger());
    const int ann2 = int(d.Societe.field(s("Ann2")).asInteger());
    // The two years of the current school year give the names of the archive folders, for example
    // 2023 and 2024 lead to 2021-2022 and 2022-2023.
    const orientation::previous::Fetch fetch =
        orientation::previous::fetchThirdYearAverages(d.Data, Main1->Memo1, ann1, ann2);
    // The fetch changed the rows behind the open datasets, so both are read again before anything
    // is reported.
    d.Table1.refresh();
    DataCalc.Note_Lig.refresh();
    const QString missing = orientation::previous::missingMessage(fetch);
    if (!missing.isEmpty())
        ui::interaction().warning(missing, this);
}

void TPNotes21::BitBtn1Click()
{
    TData1 &d = *Data1;
    QList<db::Dataset *> pending;
    // Only datasets that are open and in the middle of an edit or insert are gathered. With none
    // pending the window closes without a question.
    for (db::Dataset *edited :
         std::initializer_list<db::Dataset *>{&DataCalc.Note_Lig, &d.Table1, &d.Notes}) {
        if (edited->isActive() && edited->state() != db::State::Browse)
            pending << edited;
    }
    if (!pending.isEmpty()) {
        // One answer holds for all the pending datasets: each is posted or each is cancelled.
        const bool keep = ui::interaction().confirm(s("هل تريد حفظ التغييرات الأخيرة"), this);
        for (db::Dataset *edited : pending) {
            if (keep)
                edited->post();
            else
                edited->cancel();
        }
    }
    // Reached only after the loop, so a post that throws leaves the window open with the edit
    // still there.
    setModalResult(ui::ModalResult::Ok);
}

namespace orientation {

void showPreviousYears()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    Main1->Desactive();
    // The level filter is shared with other windows, so both its text and its switch are
    // remembered before being changed.
    const QString kept = d.Divs2.filter();
    const bool filtered = d.Divs2.isFiltered();
    TPNotes21 window(Main1);
    // Declared after the window, so it runs before the window is destroyed and may still use its
    // DataCalc. It runs on an exception as well.
    const auto restore = db::quietGuard([&] {
        window.DataCalc.Note_Lig.close();
        d.Divs2.setFilter(kept);
        d.Divs2.setFiltered(filtered);
        d.classes.setFiltered(false);
    });
    if (!d.Matieres2.isActive())
        d.Matieres2.open();
    d.Divs2.setFilter(s("Niv=4"));
    d.Divs2.setFiltered(true);
    // This agrees with the finder's default order; the index is set before the table is opened and
    // moved to its first row.
    d.Table1.setIndexFieldNames(s(orientation::PupilOrderSearch::NameOrder));
    if (!d.Table1.isActive())
        d.Table1.open();
    d.Table1.first();
    // The grade lines are opened last, when Table1 already stands on a pupil.
    window.DataCalc.Note_Lig.open();
    window.showModal();
}

} // namespace orientation
