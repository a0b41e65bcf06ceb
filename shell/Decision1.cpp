/*
 * Configures the common code-table window as a read-only list of the data module's S_Decision
 * source, with the code rules printed as notes.
 */
#include "shell/Decision1.h"

#include "data/Data1.h"

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TDecision1::TDecision1(QWidget *parent)
    : CodeTableWindow(s("Decision1"), s("قرارات مجلس الأساتذة"), &Data1->S_Decision,
                      {{s("Num"), s("الرمز"), 50}, {s("Label"), s("قرار مجلس الأساتذة"), 300}},
                      s("       إغــــــــــــــــــــلاق        (Esc)"), codeRules(), parent)
{
    DBGrid1->setReadOnly(true);
    // RowSelect is added to the options already set, which stay in force.
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
}

void TDecision1::formClose(CloseAction &action)
{
    storePending();
    action = CloseAction::Free;
}
