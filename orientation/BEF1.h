#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orientation {
class PupilOrderSearch;
} // namespace orientation

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

// "إدخال و تغيير معدلات ش.ت.م": the fourth-year classes, the pupils of the chosen class with
// their annual, exam and admission averages, and the exam marks of the current pupil. The exam
// subjects of a class are prepared here; marks and exam averages are typed only behind the
// grade code. A child window of the main window, made once at start; the menu command prepares
// the data module and shows it again.
class TBEF1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TBEF1(QWidget *parent = nullptr);
    ~TBEF1() override;

    // What the menu command does before showing the window: marks locked, the level-4 classes
    // offered, the pupils ordered alphabetically from the first.
    void prepareForShow();
    // Whether the marks (and the exam averages of the pupils grid) take typing.
    bool marksEditable() const { return m_editable; }

    void BitBtn1Click();      // subject preparation
    void EmptyMarks();        // F8
    void SpeedButton1Click(); // F2 search
    void DBGrid3CellClick();
    void DBGrid2CellClick(int column);
    // Enter, Esc, Tab in the marks grid or the pupils grid; true when the key was taken.
    bool DBGrid3KeyDown(int key);
    bool DBGrid2KeyDown(int key);
    void Index4Change();
    void Index5Change();

    orientation::PupilOrderSearch *Finder = nullptr; // order box and searches
    ui::DbGrid *DBGrid1 = nullptr; // level-4 classes
    ui::DbGrid *DBGrid2 = nullptr; // pupils
    ui::DbGrid *DBGrid3 = nullptr; // exam marks
    QRadioButton *RadioCode = nullptr;
    QRadioButton *RadioAlpha = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QLineEdit *Index4 = nullptr;
    QLineEdit *Index5 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    ui::DbEdit *DBEdit1 = nullptr; // M_BEF
    ui::DbEdit *DBEdit2 = nullptr; // SNote
    ui::DbEdit *DBEdit3 = nullptr; // SCoof

    // Columns of the grids.
    static constexpr int ExamAverageColumn = 6; // "ش.ت.م" of the pupils grid
    static constexpr int CoefficientColumn = 1;
    static constexpr int MarkColumn = 2;

protected:
    void formActivate() override;
    bool formKeyDown(QKeyEvent *event) override;

private:
    void setMarksEditable(bool editable);
    bool askCode();
    void refreshSums();

    bool m_editable = false;
};

extern TBEF1 *BEF1;

namespace orientation {
// The menu command "إدخال و تغيير معدلات ش.ت.م" (bem02Click).
void showExamMarks();
} // namespace orientation
