#pragma once

#include "grades/CouncilPreparation.h"
#include "grades/SubjectPreparation.h"

#include <functional>

class QProgressBar;
class QWidget;

// The two class-wide preparations as the grade-sheet window runs them (F6 and F8): their
// dialogs, then the work, on the data module's current level, class and pupil.
namespace grades {

// "تحضير المواد F6": the scope dialog (the current pupil or his class), then the subject
// preparation; the data module's pupil, results sheet and grade lines are read again after.
void runSubjectPreparation(QWidget *parent, const PreparationProgress &progress = {});

// "إعداد مجالس الأقسام F8" for the term checked in the window: refused while another
// workstation writes in the school database, then the options dialog and the preparation.
void runCouncilPreparation(int term, QWidget *parent, const CouncilProgress &progress = {});

// Progress shown on a bar: its maximum the total, its value what is done; a total of 0
// resets it. The bar is repainted at once, as the preparations keep the event loop waiting.
std::function<void(int done, int total)> progressOn(QProgressBar *bar);

// The message of a preparation that cannot have the grade tables to itself.
QString councilBusyMessage();

} // namespace grades
