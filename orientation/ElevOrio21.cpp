/*
 * Lets the user give fourth-year pupils their optional subject, singly in the grid or for the
 * whole level from a panel. A single choice takes effect when the pupil's row is posted: the
 * window hooks Table1.afterPost, settles the subject in the database and rereads the row if the
 * stored average has changed. The hook is chained in the constructor and given back in the
 * destructor. showOptionalSubject limits the subjects on offer for as long as the modal window
 * runs.
 */
#include "orientation/ElevOrio21.h"

#include "data/Data1.h"
#include "orientation/OptionalSubject.h"
#include "orientation/PupilOrderSearch.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/SubjectPanel.h"
#include "shell/Main1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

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

} // namespace

TElevOrio21::TElevOrio21(QWidget *parent)
    : OrientationWindow("ElevOrio21", parent)
{
    TData1 &d = *Data1;
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    makeCloseButton();
    BtnDefault = button("BtnDefault", "تعيين المادة الإختيارية الإفتراضية", this);
    bar->addWidget(BtnClose);
    bar->addStretch();
    bar->addWidget(BtnDefault);
    layout->addLayout(bar);

    // Has to come before the layout below, which places Panel1, its two text lines, the radio
    // buttons and the panel's two buttons.
    makeSubjectPanel(this, "لجميع التلاميذ");
    auto *panelLayout = new QHBoxLayout(Panel1);
    auto *panelText = new QVBoxLayout;
    panelText->addWidget(firstLine);
    panelText->addWidget(secondLine);
    panelLayout->addLayout(panelText);
    for (QRadioButton *r : {R1, R2, R3})
        panelLayout->addWidget(r);
    panelLayout->addWidget(BtnApply);
    panelLayout->addWidget(BtnHide);
    panelLayout->addStretch();
    layout->addWidget(Panel1);

    auto *top = new QHBoxLayout;
    layout->addLayout(top, 1);
    top->addLayout(makeClassColumn(s("Niv=4")));

    auto *pupils = new QVBoxLayout;
    ui::GridColumn choice{s("MatChoix"), s("المادة الإختيارية"), 170};
    choice.dropDownRows = 5;
    // SubjectColumn (3) counts these columns from zero; a column put in before choice needs that
    // constant changed too.
    makePupilGrid({{s("Mat"), s("رمز التلميذ"), 70, true},
                   {s("Nom"), s("اللقب"), 110, true},
                   {s("Prenom"), s("الإسم"), 110, true},
                   choice});
    pupils->addWidget(DBGrid3, 1);
    pupils->addWidget(Finder->searchBox);
    top->addLayout(pupils, 1);

    addColorTarget(BtnDefault);
    connect(BtnDefault, &QPushButton::clicked, this,
            ui::guard([this] { BtnDefaultClick(); }, this));
    connect(BtnApply, &QPushButton::clicked, this, ui::guard([this] { BtnApplyClick(); }, this));
    connect(BtnHide, &QPushButton::clicked, this, ui::guard([this] { BtnHideClick(); }, this));
    addQuickSearchKey();

    // A pupil's subject is settled as his row is stored, whoever stores it while the window
    // is up; the data module's own handler, if any, runs first.
    m_afterPost = d.Table1.afterPost;
    // The handler holds this, so it must be off Table1 before the window is gone; the destructor
    // sees to that.
    d.Table1.afterPost = [this](db::Dataset &rows) {
        if (m_afterPost)
            m_afterPost(rows);
        pupilPosted();
    };
    resize(900, 620);
}

// Puts back the handler saved by the constructor, whatever is set at that moment, so a later hook
// on afterPost has to be taken off before this window goes.
TElevOrio21::~TElevOrio21()
{
    db::runQuietly([&] {
        if (Data1)
            Data1->Table1.afterPost = m_afterPost;
    });
}

void TElevOrio21::pupilPosted()
{
    TData1 &d = *Data1;
    db::Table &rows = d.Table1;
    if (rows.isEmpty())
        return;
    const QString mat = rows.field(s("Mat")).asString();
    orientation::optional::settle(d.Data, mat);
    // The row shows the average the settling stored.
    const QVariant average =
        d.Data.scalar(s("SELECT M_BEF FROM Notes WHERE Mat = :mat"), {{s("mat"), mat}});
    // Rereads the row only when the stored average differs from the one shown; otherwise the grid
    // is left alone.
    if (average != rows.field(s("M_BEF")).value())
        rows.refresh();
}

void TElevOrio21::BtnDefaultClick()
{
    Panel1->setVisible(!Panel1->isVisible());
}

void TElevOrio21::BtnHideClick()
{
    Panel1->hide();
}

// Ends an edit still open in Table1 before the write to the whole level. That write goes through
// the database and not through Table1, so the table is refreshed to show it.
void TElevOrio21::BtnApplyClick()
{
    TData1 &d = *Data1;
    d.Table1.checkBrowseMode();
    orientation::optional::setForLevel(d.Data, subject());
    d.Table1.refresh();
    d.Classes2.first();
    Panel1->hide();
}

namespace orientation {

void showOptionalSubject()
{
    if (!Data1)
        return;
    TData1 &d = *Data1;
    TElevOrio21 window(Main1);
    Main1->Desactive();
    db::Table &subjects = d.Matieres2;
    subjects.setFilter(s("nummat=0 or nummat=80 or nummat=90 or nummat=110"));
    subjects.setFiltered(true);
    // Locals go in reverse order: classes first, then this guard, then the window. The filter on
    // Matieres2 therefore comes off after the modal run, also when it ends by an exception.
    const auto back = db::quietGuard([&subjects] {
        subjects.setFilter(QString());
        subjects.setFiltered(false);
    });
    const FourthYearClasses classes({&subjects});
    FourthYearClasses::showModal(window);
}

} // namespace orientation
