#pragma once

#include "orientation/DataCalc1.h"
#include "orientation/MinutesFigures.h"
#include "platform/ui/Form.h"

#include <QHash>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbDateEdit;
class DbGrid;
} // namespace ui

// "محضر التوجيه و القبول": the distribution of the fourth-year pupils by sex with its shares,
// the meeting's date and hour, the council's attendance list, and the pages of the minutes.
// The counts are read once, when the window is made.
class TPvOriont1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPvOriont1(QWidget *parent = nullptr);
    ~TPvOriont1() override;

    // Fills the 43 cells in the chosen mode.
    void fillGrid();
    // The text of a cell: "A0" .. "D10".
    QString cell(const QString &name) const;

    // The stream rankings, letters and science: the stream scores recomputed first.
    void SCButton1Click();
    void SCButton2Click();
    void SCButton3Click(); // page 1, cover
    void SCButton4Click(); // page 2, pupils
    void SCButton5Click(); // page 3, statistics
    void SCButton6Click(); // page 4, attendance
    void SCButton7Click(); // save and close

    TDataCalc1 DataCalc;
    orientation::minutes::Counts counts;
    ui::DbDateEdit *DBEdit1 = nullptr;
    ui::DbEdit *DBEdit2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *Radio1 = nullptr; // shares of the admitted
    QRadioButton *Radio2 = nullptr; // shares of the pupils present
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton4 = nullptr;
    QPushButton *SCButton5 = nullptr;
    QPushButton *SCButton6 = nullptr;
    QPushButton *SCButton7 = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    void printRanking(bool letters);

    QHash<QString, QLabel *> m_cells;
};

namespace orientation {
// bem5Click: Desactive, the window shown modally, then released.
void showMinutes();
} // namespace orientation
