/*
 * Binds the common code table window to Data1->S_Oriont, so Data1 must exist first; on closing,
 * the pending row is stored before the window goes.
 */
#include "shell/Oriont1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TOriont1::TOriont1(QWidget *parent)
    : CodeTableWindow(s("Oriont1"), s(""), &Data1->S_Oriont,
                      {{s("Num"), s("الرمز"), 50}, {s("Label"), s("الشعبة"), 300}},
                      s("             إغــــــــــــــــــــلاق               (Esc)"), codeRules(), parent)
{
}

void TOriont1::formClose(CloseAction &action)
{
    storePending();
    action = CloseAction::Free;
}
