#include "shell/Tmp11.h"

#include "data/Data1.h"
#include "data/Subjects.h"
#include "platform/ui/DbGrid.h"
#include "shell/TimetablePrints.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

ui::DbGrid *listGrid(db::DataSource *source, const QList<ui::GridColumn> &columns,
                     const char *name, QWidget *parent)
{
    auto *grid = new ui::DbGrid(source, parent);
    grid->setObjectName(s(name));
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setOptions(grid->options() | ui::DbGrid::RowSelect);
    return grid;
}

} // namespace

TTmp11::TTmp11(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Tmp11"));
    setWindowTitle(s("التوقيت الأسبوعي - الأساتذة"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    d.XTmp2.open();
    m_indexFieldNames = d.Personnels.indexFieldNames();
    d.Personnels.setIndexFieldNames(s("NumMat"));
    d.Personnels.setMasterSource(&d.S_matieres, s("nummat"));
    m_linked = true;

    auto *layout = new QHBoxLayout(this);
    DBGrid2 = listGrid(&d.S_matieres, {{s("NomAr"), s("المادة"), 130}}, "DBGrid2", this);
    DBGrid5 = listGrid(&d.S_Personnels,
                       {{s("Nom"), s("اللقب"), 95}, {s("Prenom"), s("الإسم"), 85}},
                       "DBGrid5", this);
    layout->addWidget(DBGrid2);
    layout->addWidget(DBGrid5, 1);
    auto *buttons = new QVBoxLayout;
    SCButton2 = new QPushButton(s("طباعة الأستاذ"), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton3 = new QPushButton(s("طباعة المادة"), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton1 = new QPushButton(s("غلق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    for (QPushButton *b : {SCButton2, SCButton3, SCButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    addColorTarget(DBGrid2);
    addColorTarget(DBGrid5);
    connectButton(SCButton2, [this] { SpeedButton1Click(); });
    connectButton(SCButton3, [this] { SpeedButton3Click(); });
    connectButton(SCButton1, [this] { sortieClick(); });
    data::skipEmptySubject(d.matieres);
    resize(534, 327);
}

TTmp11::~TTmp11()
{
    restoreStaff();
}

void TTmp11::SpeedButton1Click()
{
    db::Table &staff = Data1->Personnels;
    if (staff.isEmpty())
        return;
    const QVariant mat = staff.field(s("Mat")).value();
    const int nature = staff.field(s("Nature")).asInteger();
    staff.setFilter(s("Mat=%1 and Nature=%2").arg(mat.toLongLong()).arg(nature));
    const auto back = qScopeGuard([&] {
        staff.setFilter(s("Nature=1"));
        staff.locate(s("Mat"), mat);
    });
    shell::previewTeacherSheets();
}

void TTmp11::SpeedButton3Click()
{
    db::Table &staff = Data1->Personnels;
    db::Table &subjects = Data1->matieres;
    if (subjects.isEmpty())
        return;
    const int code = subjects.field(s("NumMat")).asInteger();
    staff.setFilter(s("Nature=1 and Nummat=%1 or nummat2=%1").arg(code));
    const auto back = qScopeGuard([&] { staff.setFilter(s("Nature=1")); });
    shell::previewTeacherSheets();
}

void TTmp11::sortieClick()
{
    close();
}

void TTmp11::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    restoreStaff();
}

void TTmp11::restoreStaff()
{
    if (!m_linked || !Data1)
        return;
    m_linked = false;
    TData1 &d = *Data1;
    d.XTmp2.close();
    d.Personnels.setMasterSource(nullptr);
    d.Personnels.setMasterFields(QString());
    d.Personnels.setIndexFieldNames(m_indexFieldNames);
}
