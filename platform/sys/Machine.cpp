#include "platform/sys/Machine.h"

#include <QSysInfo>

namespace sys {

QString computerName()
{
    return QSysInfo::machineHostName().left(15);
}

void setKeyboardLayout(const QString &layout)
{
    Q_UNUSED(layout);
}

} // namespace sys
