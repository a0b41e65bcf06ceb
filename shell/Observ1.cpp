/*
 * Opens a code table window on the Data1->S_Observ source, with a narrow code column and a wider
 * text column; closing stores the pending row before the window is freed.
 */
#include "shell/Observ1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TObserv1::TObserv1(QWidget *parent)
    : CodeTableWindow(s("Observ1"), s("الملاحظات"), &Data1->S_Observ,
                      {{s("Num"), s("الرمز"), 50}, {s("Label"), s("الملاحظـــة"), 300}},
                      s("              إغــــــــــــــــــــلاق            (Esc)"), codeRules() << s("101 معفي(ة)"), parent)
{
}

void TObserv1::formClose(CloseAction &action)
{
    storePending();
    action = CloseAction::Free;
}
