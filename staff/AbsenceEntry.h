#pragma once

#include <QDate>

class QWidget;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db

// A member's absence or lateness entered through the shared dialogs, over any data module's
// datasets: the row put in insert state (dates preset to today) or edit state on the current
// row, the dialog shown, the row stored on OK and dropped otherwise. True when a row was stored.
namespace staff {

struct EntrySources
{
    // The member's rows (Absences or Retards) and the source the dialog edits them through.
    db::Table *rows = nullptr;
    db::DataSource *rowSource = nullptr;
    db::Dataset *staff = nullptr;
    db::Table *timetable = nullptr;
    db::Dataset *prefers = nullptr;
    // None: no school-year check.
    db::Dataset *societe = nullptr;
    // The absence dialog's variant (the daily report program's copy has no decision list).
    bool decisionList = true;
};

bool enterAbsence(const EntrySources &sources, bool newRow, QWidget *parent,
                  const QDate &today);
bool enterLateness(const EntrySources &sources, bool newRow, QWidget *parent,
                   const QDate &today);

// Deletes the current row after the confirmation; nothing on an empty list. True when deleted.
bool deleteAbsence(db::Table &rows, QWidget *parent);
bool deleteLateness(db::Table &rows, QWidget *parent);

} // namespace staff
