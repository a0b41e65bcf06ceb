#pragma once

#include "platform/ui/DayHoursForm.h"

#include <QDate>

namespace ui {
class DbComboBox;
} // namespace ui

// The staff lateness dialog: edits the current row of a member's lateness (day, amount and
// unit, pay decision, the hour concerned with its class from the teacher's timetable). The
// caller stores or cancels the row. Shared with the daily report program.
class TRdtDiag1 : public ui::DayHoursForm
{
    Q_OBJECT

public:
    struct Sources
    {
        // The lateness row (DRetard, Dure, Unit, Dicision, H1..H8, C1..C8).
        db::DataSource *lateness = nullptr;
        db::Dataset *staff = nullptr;
        db::Table *timetable = nullptr;
        db::Dataset *prefers = nullptr;
        // The school record (Ann1); none: no school-year check.
        db::Dataset *societe = nullptr;
    };

    explicit TRdtDiag1(const Sources &sources, QWidget *parent = nullptr);

    void dateRule();
    void hourClick(int hour) override;
    void OKClick() override;

    ui::DbDateEdit *Dretard = nullptr;
    ui::DbEdit *Dure = nullptr;
    ui::DbComboBox *Unit = nullptr;
    ui::DbComboBox *Dicision = nullptr;

protected:
    void formActivate() override;

private:
    Sources m_sources;
};
