/*
 * Shows the promotion scale in a fixed grid: the constructor hands the base window its dataset,
 * columns and close caption, then makes sure the table is open and sets a row of band headings
 * over the grid.
 */
#include "staff/bareme1.h"

#include "data/Data1.h"
#include "staff/ScaleHeadings.h"

#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

ui::GridColumn column(const char *field, const char *title, int width)
{
    ui::GridColumn c{QString::fromLatin1(field), s(title), width};
    c.readOnly = true;
    return c;
}

} // namespace

Tbareme1::Tbareme1(QWidget *parent)
    : CodeTableWindow(s("bareme1"), s("جــــدول الترقيـــــــات"), &Data1->S_Bar_Ech,
                      {column("Dis", "الدرجات", 160), column("Min_Annee", "سنة", 50),
                       column("Min_Mois", "شهر", 50), column("Mid_Annee", "سنة", 50),
                       column("Mid_Mois", "شهر", 50), column("Max_Annee", "سنة", 50),
                       column("Max_Mois", "شهر", 50), column("Mat", "الرقم الإستدلالي", 110)},
                      s("         إغــــــــــــــــــــلاق         (Entr)"), {}, parent)
{
    if (!Data1->Bar_Ech.isActive())
        Data1->Bar_Ech.open();
    DBGrid1->setReadOnly(true);
    // Each heading gives a caption, its first column and the number of columns it spans: {1, 2}
    // covers Min_Annee and Min_Mois. A column inserted before Max_Mois shifts these numbers.
    static_cast<QVBoxLayout *>(layout())->insertWidget(
        0, staff::columnHeadings(DBGrid1, {{s("دنيا"), 1, 2}, {s("وسطى"), 3, 2}, {s("قصوى"), 5, 2}},
                                 this));
}

void Tbareme1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    storePending();
}
