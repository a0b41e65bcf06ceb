#pragma once

#include "platform/ui/DayHoursForm.h"

#include <QDate>

#include <functional>

namespace ui {
class DbComboBox;
} // namespace ui

// The staff absence dialog: edits the current row of a member's absences (start and return
// dates, kind, pay decision, part of the day and the hours missed with the classes of the
// teacher's timetable). The caller puts the row in insert or edit state and stores or cancels
// it after the dialog; the dialog never does. Shared with the daily report program, which
// hands it its own datasets.
class TAbsDiag1 : public ui::DayHoursForm
{
    Q_OBJECT

public:
    struct Sources
    {
        // The absence row (Debut, Fin, Dure, Type, Dicision, H1..H8, C1..C8, TP).
        db::DataSource *absence = nullptr;
        // The member (Nature 1: a teacher, whose timetable is looked up).
        db::Dataset *staff = nullptr;
        // His timetable slots (J, H, Class); opened with the dialog, closed on closing.
        db::Table *timetable = nullptr;
        // The options record with the hour labels H1..H8.
        db::Dataset *prefers = nullptr;
        // The school record (Ann1): dates outside its school year are refused; none, no check.
        db::Dataset *societe = nullptr;
        std::function<QDate()> today;
        // The daily report program's copy: no decision list.
        bool decisionList = true;
    };

    explicit TAbsDiag1(const Sources &sources, QWidget *parent = nullptr);

    // The fourteen kinds offered.
    static QStringList absenceKinds();

    void dateRule();
    void periodClick(int period) override;
    void hourClick(int hour) override;
    void OKClick() override;

    ui::DbDateEdit *Debut = nullptr;
    ui::DbDateEdit *Fin = nullptr;
    ui::DbEdit *Dure = nullptr;
    ui::DbComboBox *Type = nullptr;
    ui::DbComboBox *Dicision = nullptr;

protected:
    void formActivate() override;

private:
    // The period's hours are ticked again at OK only when the period or the dates were chosen
    // in this dialog, or the absence is new: an absence confirmed unchanged keeps its hours.
    bool periodToTick() const;

    Sources m_sources;
    bool m_periodChosen = false;
    QDate m_openedStart;
    QDate m_openedEnd;
};
