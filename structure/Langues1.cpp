/*
 * Edits one table of language teaching figures through two grids, one on the current year's fields
 * and one on the estimates, and previews the printed form of the same table. Both grids sit on the
 * same data source, S_Langues, and columns() picks the year by a letter put into the field names.
 * Whoever opens the window sets ModeFormat first, since printing depends on it. Printing and
 * closing both settle the row being typed.
 */
#include "structure/Langues1.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"
#include "structure/PR_Etat271.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// An empty e names the current year's fields and E the estimates': slot 2 gives G2, C2 and H2 with
// the first, GE2, CE2 and HE2 with the second.
QList<ui::GridColumn> columns(const QString &e)
{
    QList<ui::GridColumn> list{{s("Label"), s("المستوى"), 70},
                               {s("NCL") + e, s("أقسام"), 45},
                               {s("NEL") + e, s("تلاميذ"), 50}};
    // The three languages of the window: French, English, German.
    const char *languages[] = {"فرنسية", "إنجليزية", "ألمانية"};
    for (int slot = 1; slot <= 3; ++slot) {
        list.append({s("G%1%2").arg(e).arg(slot),
                     s(languages[slot - 1]) + s(" : ") + s("أفواج"), 95});
        list.append({s("C%1%2").arg(e).arg(slot), s("تلاميذ"), 50});
        list.append({s("H%1%2").arg(e).arg(slot), s("ساعات"), 45});
    }
    return list;
}

} // namespace

TLangues1::TLangues1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Langues1"));
    setWindowTitle(s("تعليم اللغات الحية"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    const auto box = [&](const char *title, const QString &e) {
        auto *group = new QGroupBox(s(title), this);
        auto *inner = new QVBoxLayout(group);
        auto *grid = new ui::DbGrid(&Data1->S_Langues, group);
        grid->setColumns(columns(e));
        grid->setMinimumSize(900, 150);
        inner->addWidget(grid);
        layout->addWidget(group);
        return grid;
    };
    DBGrid1 = box("السنــــــــــــــة الدراسيـــة الحاليـــــــــــــة     ", QString());
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid2 = box("تقـديـــــرات السنـــــة الدراسيـــــة المقبلـــــة     ", s("E"));
    DBGrid2->setObjectName(s("DBGrid2"));
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("طبـــاعـــــــة"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("            إغــــــــــــــــــــلاق          (Esc)"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    setCancelButton(BitBtn2);
    // Cancel is just the closing result here: formClose keeps the row being typed and undoes
    // nothing.
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(DBGrid2),
                       static_cast<QWidget *>(BitBtn1), static_cast<QWidget *>(BitBtn2)})
        addColorTarget(w);
}

// With ModeFormat still 0, or anything but 3 and 4, the click does nothing.
void TLangues1::BitBtn1Click()
{
    if (ModeFormat != 3 && ModeFormat != 4)
        return;
    // The report reads the Langues table, not the grids, so a row still being typed has to be
    // settled first.
    Data1->Langues.checkBrowseMode();
    TPR_Etat271 form(ModeFormat == 3);
    form.languagesDocument.preview();
}

void TLangues1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    // The row being typed is kept, as the rows left before it are.
    if (Data1->Langues.isActive())
        Data1->Langues.checkBrowseMode();
}
