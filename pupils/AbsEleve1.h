#pragma once

#include "platform/ui/DayHoursForm.h"

#include <QDate>
#include <QVariant>

#include <array>
#include <functional>

namespace db {
class Database;
} // namespace db

namespace ui {
class DbComboBox;
class DbRadioGroup;
} // namespace ui

// The absence dialog: edits the current row of a pupil's absences (start and return dates,
// reason, justification, part of the day and the lesson hours missed with their subjects from
// the class timetable). The caller stores or cancels the row; the dialog never does.
// Shared with the daily report program, which hands it its own datasets.
class TAbsEleve1 : public ui::DayHoursForm
{
    Q_OBJECT

public:
    struct Sources
    {
        // The absence row, in insert or edit state.
        db::DataSource *absence = nullptr;
        // Timetable slots (J, H, NumMat, GNumMat) of the pupil's class.
        db::Table *timetable = nullptr;
        // The class the timetable is linked to while the dialog is open, and the link it gets
        // back on closing; no class: the timetable is already linked, it is only opened.
        db::DataSource *classSource = nullptr;
        db::DataSource *designMaster = nullptr;
        // The options record with the hour labels H1..H8.
        db::Dataset *prefers = nullptr;
        std::function<QDate()> today;
        // Justifying always writes the return date, also over one already entered.
        bool overwriteReturnDate = false;
    };

    explicit TAbsEleve1(const Sources &sources, QWidget *parent = nullptr);

    // Short name of a subject in the absence record ("رياض"); empty for a code without one.
    static QString shortSubjectName(int numMat, bool groupSubject);
    // The part-of-day text stored for the lesson hours ticked: a blank and the hour's label
    // for each, in hour order.
    static QString hoursText(const std::array<bool, 8> &ticked,
                             const std::array<QString, 8> &labels);

    void timetableStep();
    void periodClick(int period) override;
    void hourClick(int hour) override;
    void ABSClick(int index);
    void OKClick() override;

    ui::DbDateEdit *DateAbs = nullptr;
    ui::DbDateEdit *DateFin = nullptr;
    ui::DbEdit *NombreJ = nullptr;
    ui::DbComboBox *Cose = nullptr;
    ui::DbRadioGroup *ABS = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    QDate today() const;
    // The part of the day set without its action, remembered as the last one chosen.
    void choosePeriodQuietly(int period);

    Sources m_sources;
    // A part of the day runs its action only when it is not the last one chosen.
    int m_period = FullDay;
};

namespace pupils {
// Whether the pupil has a stored absence, other than the one numbered except, sharing a day
// with the period from start to end (no end: still running, every day from start on).
bool overlapsStoredAbsence(db::Database &school, const QString &mat, const QDate &start,
                           const QDate &end, const QVariant &except = {});
} // namespace pupils
