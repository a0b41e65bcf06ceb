/*
 * Sets the object name, title and size of a PupilWindow and holds the window's global pointer.
 */
#include "daily_report/ElvSertef1.h"

namespace daily_report {

TElvSertef1 *ElvSertef1 = nullptr;

TElvSertef1::TElvSertef1(QWidget *parent)
    : PupilWindow(parent)
{
    setObjectName(QStringLiteral("TElvSertef1"));
    setWindowTitle(QString::fromUtf8("شهادة مدرسية"));
    resize(760, 480);
}

} // namespace daily_report
