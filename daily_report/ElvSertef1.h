#pragma once

#include "daily_report/PupilWindow.h"

namespace daily_report {

// The certificates window: a pupil or a class picked for "شهادة مدرسية". Made at start, shown
// modally by the main window.
class TElvSertef1 : public PupilWindow
{
    Q_OBJECT

public:
    explicit TElvSertef1(QWidget *parent = nullptr);
};

extern TElvSertef1 *ElvSertef1;

} // namespace daily_report
