#include "structure/matieres1.h"

#include "data/SubjectHeads.h"

#include "data/Data1.h"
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

namespace {

// This window's naming of subject heads, told apart from another window's on the same field.
struct RespHook
{
    Tmatieres1 *window;
    void operator()(db::Field &field) const { window->matieresrespChange(field); }
};

} // namespace

void Tmatieres1::hook()
{
    m_namedSubject = QVariant();
    m_namedHead = QVariant();
    if (db::Field *resp = Data1->matieres.findField(s("resp"))) {
        // The official-hours window may be naming heads too: its hook comes back on closing.
        if (!resp->onChange.target<RespHook>())
            m_previousHook = resp->onChange;
        resp->onChange = RespHook{this};
    }
}

void Tmatieres1::matieresrespChange(db::Field &field)
{
    TData1 &d = *Data1;
    const QVariant subject = d.matieres.field(s("NumMat")).value();
    // The head stored before, and the one named a moment ago in the same unstored edit.
    QList<QVariant> previous;
    previous << d.Data.scalar(s("select resp from Matieres where NumMat=:n"),
                              {{s("n"), subject}});
    if (!m_namedSubject.isNull() && m_namedSubject == subject)
        previous << m_namedHead;
    data::changeSubjectHead(d.Data, int(subject.toLongLong()), field.value(), previous);
    m_namedSubject = subject;
    m_namedHead = field.value();
    for (db::Dataset *staffList : {static_cast<db::Dataset *>(&d.Personnels),
                                   static_cast<db::Dataset *>(&d.Pers)}) {
        if (staffList->isActive() && !staffList->isEditing())
            staffList->refresh();
    }
}

void Tmatieres1::Action1Execute()
{
    TData1 &d = *Data1;
    if (!d.matieres.isActive())
        d.matieres.open();
    {
        auto transaction = d.Data.transaction();
        for (d.matieres.first(); !d.matieres.eof(); d.matieres.next()) {
            d.matieres.edit();
            d.matieres.field(s("P6")).setValue(d.matieres.field(s("NumMat")).value());
            d.matieres.post();
        }
        transaction.commit();
    }
    d.matieres.first();
    d.Personns00.close();
    d.Personns00.open();
    d.Query200.close();
    d.Query200.open();
}

void Tmatieres1::SCButton1Click()
{
    close();
}

void Tmatieres1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    TData1 &d = *Data1;
    if (d.matieres.isActive())
        d.matieres.checkBrowseMode();
    // Only this window's own hook goes; one set since by another window stays.
    if (db::Field *resp = d.matieres.findField(s("resp"))) {
        if (resp->onChange.target<RespHook>())
            resp->onChange = m_previousHook;
    }
    m_previousHook = nullptr;
    m_namedSubject = QVariant();
    m_namedHead = QVariant();
    d.Pers.setFilter(QString());
}

Tmatieres1::~Tmatieres1()
{
    if (matieres1 == this)
        matieres1 = nullptr;
}
