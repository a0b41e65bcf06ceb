/*
 * Edits the subjects' coefficients, exam flag and responsible teacher in a grid over the shared
 * subjects dataset. Head naming is attached by hook and again at each activation, then detached at
 * closing and in the destructor, with the window itself passed each time. The F6 action stands
 * apart: it rewrites P6 across the subjects and reopens two queries of the data module.
 */
#include "structure/matieres1.h"

#include "data/SubjectHeads.h"

#include "data/Data1.h"
#include "data/Subjects.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

Tmatieres1 *matieres1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

Tmatieres1::Tmatieres1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("matieres1"));
    setWindowTitle(s("جدول معاملات المواد"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    // The subjects and staff it shows, as it left them whenever it comes back.
    sharedView().watch(d.matieres, s("NumMat"));
    sharedView().watch(d.Pers);

    auto *layout = new QVBoxLayout(this);
    DBGrid3 = new ui::DbGrid(&d.S_matieres, this);
    DBGrid3->setObjectName(s("DBGrid3"));
    ui::GridColumn bef{s("Bef"), s("تمتحن في. ش.ت.أ"), 115};
    bef.pickList = {s("نعم"), s("لا")};
    ui::GridColumn resp{s("NomResp"), s("الأستاذ المسؤول عن المادة"), 200};
    resp.dropDownRows = 20;
    DBGrid3->setColumns({{s("NomAr"), s("التسمية"), 170},
                         {s("Coof1"), s("1 متوسط"), 55},
                         {s("Coof2"), s("2 متوسط"), 55},
                         {s("Coof3"), s("3 متوسط"), 55},
                         {s("Coof4"), s("4 متوسط"), 55},
                         {s("CoofBef"), s("ش.ت.أ"), 50},
                         bef,
                         resp});
    addColorTarget(DBGrid3);
    layout->addWidget(DBGrid3, 1);
    SCButton1 = new QPushButton(s("إغــــــــــــــــــــلاق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    addColorTarget(SCButton1);
    layout->addWidget(SCButton1);
    connectButton(SCButton1, [this] { SCButton1Click(); });

    Action1 = new QAction(this);
    Action1->setShortcut(QKeySequence(Qt::Key_F6));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    connect(Action1, &QAction::triggered, this, ui::guard([this] { Action1Execute(); }, this));
    resize(820, 460);
}

void Tmatieres1::hook()
{
    data::attachSubjectHeadNaming(this);
}

// Walks the rows of matieres, opening it if needed, and copies NumMat into P6: a subject with code
// 7 ends with P6 at 7, whatever it held before.
void Tmatieres1::Action1Execute()
{
    TData1 &d = *Data1;
    if (!d.matieres.isActive())
        d.matieres.open();
    {
        // One transaction spans the whole walk, and commit is reached only if no edit or post
        // throws.
        auto transaction = d.Data.transaction();
        for (d.matieres.first(); !d.matieres.eof(); d.matieres.next()) {
            d.matieres.edit();
            d.matieres.field(s("P6")).setValue(d.matieres.field(s("NumMat")).value());
            d.matieres.post();
        }
        transaction.commit();
    }
    // The walk leaves the cursor past the last row, so it goes back to the first. The two queries
    // are closed before opening so that they run again after the commit.
    d.matieres.first();
    d.Personns00.close();
    d.Personns00.open();
    d.Query200.close();
    d.Query200.open();
}

void Tmatieres1::formShow()
{
    // The neutral state leaves the subjects on the blank one: nothing to type there.
    data::skipEmptySubject(Data1->matieres);
}

void Tmatieres1::formActivate()
{
    // The neutral state before each command takes the heads' naming off the field: back in
    // front, the window names heads again.
    data::attachSubjectHeadNaming(this);
}

void Tmatieres1::SCButton1Click()
{
    close();
}

void Tmatieres1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    TData1 &d = *Data1;
    // Comes before the detach, so a row posted by this check would still have the head naming in
    // place.
    if (d.matieres.isActive())
        d.matieres.checkBrowseMode();
    // The official hours, when open, keep naming heads.
    data::detachSubjectHeadNaming(this);
    d.Pers.setFilter(QString());
}

Tmatieres1::~Tmatieres1()
{
    // Covers a window destroyed without being closed. After a normal close this is a second
    // detach, so the call has to accept being repeated.
    data::detachSubjectHeadNaming(this);
    if (matieres1 == this)
        matieres1 = nullptr;
}
