#pragma once

#include "pupils/SchoolList.h"

// The middle schools pupils come from and go to, kept in the data module's Cems. Opened from
// the menu it edits the list; opened by the admissions or departures it is a picker.
class TCems1 : public pupils::SchoolList
{
    Q_OBJECT

public:
    explicit TCems1(QWidget *parent = nullptr);
};

namespace pupils {
// The middle-schools picker over the school numbered current: the chosen school's number, or
// nothing when cancelled.
std::optional<QVariant> pickMiddleSchool(const QVariant &current, QWidget *parent);
} // namespace pupils
