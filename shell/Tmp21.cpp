/*
 * Shows the levels beside their classes and previews class timetable sheets. PRN2Click() narrows
 * the shared classes table to one class for the preview, while SpeedButton1Click() previews the
 * classes as they stand. XTmp1 follows S_classes only while the window is open; restoreLinks()
 * then hands it to S_classes3.
 */
#include "shell/Tmp21.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/db/Quiet.h"
#include "platform/ui/DbGrid.h"
#include "shell/TimetablePrints.h"


namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TTmp21::TTmp21(QWidget *parent)
    : TimetableWindow("Tmp21", "التوقيت الأسبوعي - الأقسام", parent)
{
    TData1 &d = *Data1;
    // The class view follows the class the sheet prints.
    d.XTmp1.setMasterSource(&d.S_classes, s("Niv;Numclass"));
    d.XTmp1.open();
    m_linked = true;

    DBGrid1 = listGrid(&d.S_Divs, {{s("Label"), s("المستوى"), 120}}, "DBGrid1");
    DBGrid4 = listGrid(&d.S_classes,
                       {{s("Class"), s("القسم"), 90}, {s("TOTAL"), s("عدد التلاميذ"), 90}},
                       "DBGrid4");
    layOut(DBGrid1, DBGrid4, "طباعة القسم", "طباعة المسنوى", [this] { PRN2Click(); },
           [this] { SpeedButton1Click(); });
    resize(502, 327);
}

TTmp21::~TTmp21()
{
    db::runQuietly([&] {
        restoreLinks();
    });
}

void TTmp21::PRN2Click()
{
    db::Table &classes = Data1->classes;
    if (classes.isEmpty())
        return;
    // Both keys are read while the row is still current, since the guard needs them to find the
    // class again. Niv 2 and class 3 give "Niv=2 and NumClass=3".
    const int niv = classes.field(s("Niv")).asInteger();
    const int numClass = classes.field(s("Numclass")).asInteger();
    classes.setFilter(s("Niv=%1 and NumClass=%2").arg(niv).arg(numClass));
    // Whatever the preview does, the grid gets every class of the level back.
    const auto back = db::quietGuard([&] {
        classes.setFilter(QString());
        classes.locate(s("Niv;Numclass"), {niv, numClass});
    });
    shell::previewClassSheets();
}

void TTmp21::SpeedButton1Click()
{
    shell::previewClassSheets();
}

void TTmp21::restoreLinks()
{
    if (!m_linked || !Data1)
        return;
    // Cleared first, so the destructor's call after a close does nothing. XTmp1 is closed before
    // its master changes.
    m_linked = false;
    Data1->XTmp1.close();
    Data1->XTmp1.setMasterSource(&Data1->S_classes3, s("Niv;Numclass"));
}
