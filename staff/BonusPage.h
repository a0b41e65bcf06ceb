#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;

namespace ui {
class DbEdit;
class Form;
} // namespace ui

// The bonus page of the administration-side staff file: the current member's points of one
// quarter (absences, lateness, punctuality, seminars, educational activity, training,
// initiative and the total, by month and for the quarter), the computation for every member of
// the file's list, hand corrections, the scale dialog and the evaluation form.
class BonusPage : public QWidget
{
    Q_OBJECT

public:
    explicit BonusPage(ui::Form *file);

    // Binds the month names and every cell to quarter 1..4; changes nothing stored.
    void showQuarter(int quarter);
    int quarter() const { return m_quarter; }

    // "   تحضير   ": every member of the list; asks before replacing stored points that differ
    // from what the computation gives. False when nothing was written.
    bool prepareClick();
    void changeClick();
    void saveClick();
    void cancelClick();
    // "معايير التقييم": the scale dialog on the current member's category.
    void scaleClick();
    // "طباعة": the current member's evaluation form for the quarter shown.
    void printClick();

    QButtonGroup *Quarters = nullptr;
    std::array<QLabel *, 3> MonthNames = {};
    QPushButton *Prepare = nullptr;
    QPushButton *Change = nullptr;
    QPushButton *Save = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Scale = nullptr;
    QPushButton *Print = nullptr;

    // The text a cell shows now (row 0..7 top to bottom, column 0..2 months, 3 the quarter).
    QString cellText(int row, int column) const;

private:
    void refreshCells();
    void setEditing(bool editing);

    ui::Form *m_file;
    int m_quarter = 1;
    bool m_formatted = false;
    // Stored month cells are edits (rows 0, 1, 3, 4, 6 and columns 0..2); every other cell a
    // label the page fills.
    std::array<std::array<QWidget *, 4>, 8> m_cells = {};
};

namespace staff {
// The quarter list of the staff print menu: the staff list filtered to the nature (1 teachers,
// 2 administrative staff; left so), each member's quarter figures.
void printBonusList(int nature, int quarter);
} // namespace staff
