#pragma once

#include "pupils/SchoolList.h"

namespace db {
class Dataset;
}

// The primary schools pupils come from (a pupil's DernierEts), kept in the data module's
// Ecoles. Opened from the menu it edits the list; from the pupil file it is the picker of the
// previous school.
class TEtablis1 : public pupils::SchoolList
{
    Q_OBJECT

public:
    explicit TEtablis1(QWidget *parent = nullptr);
};

namespace pupils {
// The primary-schools picker over the school numbered current: the chosen school's number,
// or nothing when cancelled.
std::optional<QVariant> pickPrimarySchool(const QVariant &current, QWidget *parent);
// F4 of a pupil record (the pupil file's, the preliminary registrations'): the picker over the
// record's previous school; OK stores the chosen one in its DernierEts, Cancel changes nothing.
void choosePreviousSchool(db::Dataset &pupil, QWidget *parent);
} // namespace pupils
