#pragma once

#include "platform/ui/Form.h"

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class Dataset;
} // namespace db

namespace pupils {
class ClassPupils;
} // namespace pupils

namespace ui {
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class Gauge;
class ImageBox;
} // namespace ui

// The class grade sheets: a class's marks reviewed and corrected pupil by pupil and term by
// term behind the grade code, absences from tests marked, pupils or classes exempted, and the
// class-wide jobs launched. A child window of the main window, made once at start; the menu
// command prepares the data module and shows it again.
class TNotes1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TNotes1(QWidget *parent = nullptr);
    ~TNotes1() override;

    // The class-wide jobs, given by the code that builds them; a button whose job is not
    // given stays disabled.
    enum class Action { SubjectPreparation, CouncilPreparation, ReportCards };
    static void setAction(Action job, std::function<void(TNotes1 &)> run);

    // What the menu command does to the window before showing it.
    void prepareForShow();

    // The checked term, 1 to 3.
    int term() const;
    // Whether the grade grid takes typing.
    bool gradesEditable() const;

    void TRIM1Click();
    void TRIM2Click();
    void TRIM3Click();
    void KEY1Click();
    void KEY2Click();
    void KEY3Click();
    void G0Click();
    void G1Click();
    void G2Click();
    void DB1CellClick();
    void DBGrid1CellClick();
    // Enter, Esc and Tab in the grade grid: the line posted, the cursor moved.
    bool DBGrid1KeyDown(int key);
    void SpeedButton1Click(); // F2
    void Action3Execute();    // F3: justified absence
    void Action4Execute();    // F4: unjustified absence
    void Action5Execute();    // F5: marker removed
    void F11Execute();
    void CtrlF7Execute();
    void ExemptPupilSubject();
    void ExemptClassSubject();
    void ExemptPupilTerm();
    void ExemptClassTerm();
    void Index4Change();
    void Index5Change();
    bool Index4KeyDown(int key);
    bool DBGrid2KeyDown(int key);
    void DBGrid2KeyPress(QChar key);
    void elevesAfterScroll(db::Dataset &pupils);

    // Hides every rank of the report cards when 1 (F11).
    int SansRangs = 0;

    ui::DbGrid *DB1 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *TRIM1 = nullptr;
    QRadioButton *TRIM2 = nullptr;
    QRadioButton *TRIM3 = nullptr;
    QRadioButton *KEY1 = nullptr;
    QRadioButton *KEY2 = nullptr;
    QRadioButton *KEY3 = nullptr;
    QRadioButton *G0 = nullptr;
    QRadioButton *G1 = nullptr;
    QRadioButton *G2 = nullptr;
    QLineEdit *Index4 = nullptr;
    QLineEdit *Index5 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // F2 search
    QPushButton *SCButton3 = nullptr;    // F3
    QPushButton *SCButton4 = nullptr;    // F4
    QPushButton *SCButton5 = nullptr;    // F5
    QPushButton *SCButton6 = nullptr;    // F6
    QPushButton *SCButton8 = nullptr;    // F8
    QPushButton *SCButton12 = nullptr;   // F12
    QPushButton *ExemptPupil = nullptr;
    QPushButton *ExemptClass = nullptr;
    QPushButton *ExemptPupilAll = nullptr;
    QPushButton *ExemptClassAll = nullptr;
    // Term summary, annual and certificate edits, and the council's lookups.
    ui::DbEdit *SCoof = nullptr;
    ui::DbEdit *Sm = nullptr;
    ui::DbEdit *Smcf = nullptr;
    ui::DbEdit *Mm = nullptr;
    ui::DbEdit *Annual = nullptr;
    ui::DbEdit *MakeUp = nullptr;
    ui::DbEdit *MBef = nullptr;
    ui::DbEdit *MPass = nullptr;
    ui::DbLookupComboBox *Ijaza = nullptr;
    ui::DbLookupComboBox *ObsConsProf = nullptr;
    ui::DbLookupComboBox *Decision = nullptr;
    ui::DbLookupComboBox *Lyce = nullptr;
    ui::DbLookupComboBox *ChoixFinal = nullptr;
    ui::ImageBox *Photo = nullptr;
    // Progress of the subject and council preparations.
    ui::Gauge *ProgressBar1 = nullptr;

protected:
    void formActivate() override;
    bool formKeyDown(QKeyEvent *event) override;

private:
    QWidget *buildNavigation();
    QWidget *buildPupils();
    QWidget *buildGrades();
    QWidget *buildSummary();
    void buildKeys();
    void applyTerm(int term);
    void unbindTerm();
    void bindAnnual(bool byYearBefore);
    void setGradesEditable(bool editable);
    bool unlocked();
    void setMarker(const QString &marker);
    void exempt(db::Dataset &lines, int term);
    void exemptClass(bool oneSubject);
    void showPhoto();
    void runAction(Action job);
    void enableActions();

    pupils::ClassPupils *m_pupils = nullptr;
    bool m_editable = false;
    QList<QLabel *> m_councilLabels;
};

extern TNotes1 *Notes1;
