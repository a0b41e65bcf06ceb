#pragma once

#include "daily_report/PupilWindow.h"

#include <QDate>

class QPushButton;

namespace db {
class Database;
} // namespace db

namespace daily_report {

// "غيابات التلميذ": a pupil's absences recorded, changed and deleted, with their parent
// notices kept in step. Made at start, shown modally by the main window.
class TElvAbs1 : public PupilWindow
{
    Q_OBJECT

public:
    explicit TElvAbs1(QWidget *parent = nullptr);

    // The main window's button: the absences and notices opened, the first pupil of the
    // current class, the window shown modally.
    void showForClass();

    // "جـديـــد": a new absence from today in the shared dialog, stored unless it overlaps
    // one of the pupil's absences.
    void NewClick();
    // "تغـــيير" (or a double click): the current absence in the dialog; nothing without one.
    void ChangeClick();
    // "حــــذف": the current absence and its notices, after a confirmation.
    void DeleteClick();

    ui::DbGrid *DBGrid2 = nullptr; // absences
    QPushButton *New = nullptr;
    QPushButton *Change = nullptr;
    QPushButton *Delete = nullptr;

private:
    int showAbsenceDialog();
    // The absence being typed stored, unless it shares a day with another of the pupil's
    // (except: its own number): then it is dropped, the refusal said, and false.
    bool storeUnlessOverlapping(const QVariant &except);
    void dropUnsentNotices();
};

// Whether the pupil has a stored absence, other than the one numbered except, sharing a day
// with the period from start to end (no end: still running, every day from start on).
bool overlapsStoredAbsence(db::Database &school, const QString &mat, const QDate &start,
                           const QDate &end, const QVariant &except = {});

extern TElvAbs1 *ElvAbs1;

} // namespace daily_report
