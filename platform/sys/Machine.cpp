/*
 * Gives the host name cut to 15 characters and keeps the last requested keyboard layout in one
 * process-wide string.
 */
#include "platform/sys/Machine.h"

#include <QSysInfo>

namespace sys {

QString computerName()
{
    return QSysInfo::machineHostName().left(15);
}

namespace {
QString &requested()
{
    static QString layout;
    return layout;
}
} // namespace

void setKeyboardLayout(const QString &layout)
{
    requested() = layout;
}

QString requestedKeyboardLayout()
{
    return requested();
}

} // namespace sys
