#pragma once

#include <QString>

namespace sys {

// This computer's name, at most 15 characters (a NetBIOS name's length); empty when unknown.
QString computerName();

// Switching the keyboard layout (a Windows layout code such as "00000401") belongs to the
// desktop here, not to the program: the call changes nothing but remembers what was asked.
void setKeyboardLayout(const QString &layout);
// The layout last asked for, empty before any.
QString requestedKeyboardLayout();

} // namespace sys
