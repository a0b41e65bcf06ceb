/*
 * Configures the common code-table window for three columns of the data module's S_CoofOrio
 * source, without notes, and settles the pending row on closing.
 */
#include "shell/CoofOrio1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TCoofOrio1::TCoofOrio1(QWidget *parent)
    : CodeTableWindow(s("CoofOrio1"), s("معامل مواد النوجيه"), &Data1->S_CoofOrio,
                      {{s("Matiere"), s("المـــــــادة"), 150},
                       {s("Coof_S"), s("جذع مشترك علوم وتكنولوجيا"), 170},
                       {s("Coof_L"), s("جذع مشترك آداب"), 120}},
                      s("         إغــــــــــــــــــــلاق          (Esc)"), {}, parent)
{
}

void TCoofOrio1::formClose(CloseAction &action)
{
    // Runs before the action is set, so an exception from the store leaves the action unchanged.
    storePending();
    action = CloseAction::Free;
}
