#pragma once

#include "grades/Ratrap1.h"

#include <optional>

class QWidget;

namespace grades {

// The print-options dialog as the make-up prints ask it: the class choice reads "الكل", the
// date caption is the caller's; nothing when cancelled.
std::optional<TRatrap1::PrintChoice> askMakeUpPrintOptions(QWidget *parent,
                                                           const QString &dateCaption);

} // namespace grades
