/*
 * Shows the marks table as a read-only grid, one row per Dis with a from and a to column for each
 * mark band. The grid columns and the band headings above them are built from the same band count,
 * so they stay aligned. The base class CodeTableWindow does the rest of the window.
 */
#include "staff/barNote1.h"

#include "data/Data1.h"
#include "staff/CareerHelp.h"
#include "staff/ScaleHeadings.h"

#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QList<ui::GridColumn> columns()
{
    QList<ui::GridColumn> list;
    ui::GridColumn dis{QStringLiteral("Dis"), s("الدرجات"), 160};
    dis.readOnly = true;
    list << dis;
    for (int band = 0; band < staff::MarkBandCount; ++band) {
        ui::GridColumn from{staff::markBandFrom(band), s("من"), 55};
        ui::GridColumn to{staff::markBandTo(band), s("إلى"), 55};
        from.readOnly = to.readOnly = true;
        list << from << to;
    }
    return list;
}

QList<staff::ColumnHeading> headings()
{
    QList<staff::ColumnHeading> list;
    // Column 0 is Dis, so band 0 spans columns 1 and 2, band 1 columns 3 and 4.
    for (int band = 0; band < staff::MarkBandCount; ++band)
        list << staff::ColumnHeading{staff::markBandName(band), 1 + 2 * band, 2};
    return list;
}

} // namespace

TbarNote1::TbarNote1(QWidget *parent)
    : CodeTableWindow(s("barNote1"), s("جــــدول التنقيـــــــــــط"), &Data1->S_Bar_Notes,
                      columns(), s("            إغــــــــــــــــــــلاق            (Entr)"), {},
                      parent)
{
    if (!Data1->Bar_Notes.isActive())
        Data1->Bar_Notes.open();
    DBGrid1->setReadOnly(true);
    // The cast relies on the base class laying the window out in a QVBoxLayout; position 0 puts
    // the headings on top.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, staff::columnHeadings(DBGrid1, headings(), this));
}

void TbarNote1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    storePending();
}
