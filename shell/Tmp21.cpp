#include "shell/Tmp21.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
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

TTmp21::TTmp21(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Tmp21"));
    setWindowTitle(s("التوقيت الأسبوعي - الأقسام"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    // The class view follows the class the sheet prints.
    d.XTmp1.setMasterSource(&d.S_classes, s("Niv;Numclass"));
    d.XTmp1.open();
    m_linked = true;

    auto *layout = new QHBoxLayout(this);
    DBGrid1 = listGrid(&d.S_Divs, {{s("Label"), s("المستوى"), 120}}, "DBGrid1", this);
    DBGrid4 = listGrid(&d.S_classes,
                       {{s("Class"), s("القسم"), 90}, {s("TOTAL"), s("عدد التلاميذ"), 90}},
                       "DBGrid4", this);
    layout->addWidget(DBGrid1);
    layout->addWidget(DBGrid4, 1);
    auto *buttons = new QVBoxLayout;
    SCButton2 = new QPushButton(s("طباعة القسم"), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton3 = new QPushButton(s("طباعة المسنوى"), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton1 = new QPushButton(s("غلق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    for (QPushButton *b : {SCButton2, SCButton3, SCButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    addColorTarget(DBGrid1);
    addColorTarget(DBGrid4);
    connectButton(SCButton2, [this] { PRN2Click(); });
    connectButton(SCButton3, [this] { SpeedButton1Click(); });
    connectButton(SCButton1, [this] { sortieClick(); });
    resize(502, 327);
}

TTmp21::~TTmp21()
{
    restoreView();
}

void TTmp21::PRN2Click()
{
    db::Table &classes = Data1->classes;
    if (classes.isEmpty())
        return;
    const int niv = classes.field(s("Niv")).asInteger();
    const int numClass = classes.field(s("Numclass")).asInteger();
    classes.setFilter(s("Niv=%1 and NumClass=%2").arg(niv).arg(numClass));
    // Whatever the preview does, the grid gets every class of the level back.
    const auto back = qScopeGuard([&] {
        classes.setFilter(QString());
        classes.locate(s("Niv;Numclass"), {niv, numClass});
    });
    shell::previewClassSheets();
}

void TTmp21::SpeedButton1Click()
{
    shell::previewClassSheets();
}

void TTmp21::sortieClick()
{
    close();
}

void TTmp21::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    restoreView();
}

void TTmp21::restoreView()
{
    if (!m_linked || !Data1)
        return;
    m_linked = false;
    Data1->XTmp1.close();
    Data1->XTmp1.setMasterSource(&Data1->S_classes3, s("Niv;Numclass"));
}
