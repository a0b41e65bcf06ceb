#include "grades/MakeUpOptions.h"

#include "grades/SC_Diag11.h"
#include "platform/ui/DateEdit.h"

#include <QLabel>
#include <QRadioButton>

namespace grades {

std::optional<TRatrap1::PrintChoice> askMakeUpPrintOptions(QWidget *parent,
                                                           const QString &dateCaption)
{
    // Made for this print and released, so its usual captions need no putting back.
    TSC_Diag11 dialog(parent);
    dialog.Classe->setText(QStringLiteral("الكل"));
    if (!dateCaption.isEmpty())
        dialog.Label1->setText(dateCaption);
    if (dialog.showModal() != ui::ModalResult::Ok)
        return std::nullopt;
    return TRatrap1::PrintChoice{dialog.DateTimePicker1->date(), dialog.Eleve->isChecked()};
}

} // namespace grades
