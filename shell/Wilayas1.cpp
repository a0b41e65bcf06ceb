/*
 * Shows the Code and Label columns of S_Wilayas in a CodeTableWindow, and has formClose() call
 * storeCurrent() so that closing keeps the current row.
 */
#include "shell/Wilayas1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TWilayas1::TWilayas1(QWidget *parent)
    : CodeTableWindow(s("Wilayas1"), s(" "), &Data1->S_Wilayas,
                      {{s("Code"), s("الرمز"), 50}, {s("Label"), s("الولاية"), 200}},
                      s("           إغــــــــــــــــــــلاق          (Esc)"), {}, parent)
{
}

void TWilayas1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    storeCurrent();
}
