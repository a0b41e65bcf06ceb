#pragma once

#include "daily_report/DailyFigures.h"
#include "platform/ui/Form.h"

#include <QHash>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace ui {
class DbEdit;
class DbGrid;
class DbMemo;
class Gauge;
class MonthCalendar;
} // namespace ui

namespace daily_report {

// "التقرير اليومي للمستشارية", the daily report's main window: five pages (boarding and
// half-board, absent pupils, absences per class, educational assistants, teachers) over a band
// with the calendar and its view button, the print buttons, the day's summary with the report
// number and three remarks, the buttons of the other windows and the exit.
class TMain1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TMain1(QWidget *parent = nullptr);
    ~TMain1() override;

    // FormCreate: the teachers' page shown, PATCH.TXT read (written first when missing), the
    // school opened, the hour labels on the teachers' grid, the calendar on today. The reason
    // the school cannot be opened, in Arabic; empty when it opened.
    QString FormCreate(const QString &workingFolder);

    // The view of the calendar's date ("معاينة", or a double-click on the calendar).
    void VoirClick();
    // The day's figures computed, stored in the work tables and shown.
    void Afficher(const QDate &date);
    // The half-board cells of the boarding page prefilled from the totals.
    void Interne();
    void DBEdit1Exit();
    // What was typed in the day's boxes stored now, before a window that edits the same record
    // opens over this one. False when it could not be: a refused value (told by its box, which
    // keeps it) or a record another workstation changed (the user told what to type again,
    // `again` saying what to do then).
    bool storeTyping(const QString &again);
    // The exit button: closes the window, which ends the program.
    void SpeedButton1Click();
    // The buttons of the commands offered: each wired one, the prints once a view was made.
    void enableCommands();

    QDate reportDate() const;
    void setReportDate(const QDate &date);
    // Whether a view has been made (the print buttons wait for it).
    bool viewed() const { return m_viewed; }
    // The figures of the last view.
    const DailyFigures &day() const { return m_day; }
    // The text of a figure cell of the class page, the summary or the boarding page by its
    // name ("a1", "A29", "a200", "pr1", "TH1", "prs1", "g4", "k1"), case ignored; empty for an
    // unknown name.
    QString cell(const QString &name) const;
    // The names a level's cells take: "a" … "d" for the first four levels, "e", "f" … after.
    static QString levelLetter(int levelIndex);
    // Cells of the class page: the label and the count of class n (1-based) of a level.
    static QString classLabelCell(int levelIndex, int n);
    static QString classCountCell(int levelIndex, int n);

    QTabWidget *PageControl1 = nullptr;
    ui::MonthCalendar *PlannerCal1 = nullptr;
    QPushButton *Voir = nullptr;
    // Prints: daily page, boarding page, absent pupils, facilities.
    QPushButton *SpeedButton3 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SpeedButton4 = nullptr;
    QPushButton *SCButton002 = nullptr;
    // Teachers' and assistants' absences, pupils' absences, certificates, exit.
    QPushButton *SpeedButton5 = nullptr;
    QPushButton *SpeedButton7 = nullptr;
    QPushButton *SpeedButton8 = nullptr;
    QPushButton *SCButton8 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    ui::DbMemo *DBMemo3 = nullptr;
    ui::DbMemo *DBMemo4 = nullptr;
    ui::DbMemo *DBMemo2 = nullptr;
    ui::Gauge *ProgressBar1 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr; // absent pupils
    ui::DbGrid *DBGrid2 = nullptr; // educational assistants
    ui::DbGrid *DBGrid3 = nullptr; // teachers

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    QWidget *buildBoardingPage();
    QWidget *buildPupilsPage();
    QWidget *buildClassPage();
    QWidget *buildAssistantsPage();
    QWidget *buildTeachersPage();
    QWidget *buildBand();
    QWidget *buildSummary();
    QWidget *buildButtons();
    // The class page's and the summary's cells for the levels of the school.
    void layOutLevels(const QList<LevelFigures> &levels);
    void showFigures();
    void storeLines();
    void clearCells();
    QLabel *figureCell(const QString &name, QWidget *parent);
    QLineEdit *boardingCell(const QString &name, QWidget *parent);
    void setCell(const QString &name, const QString &text);

    QHash<QString, QLabel *> m_cells;
    QHash<QString, QLineEdit *> m_boarding;
    QWidget *m_classes = nullptr;
    QVBoxLayout *m_classesLayout = nullptr;
    QWidget *m_summary = nullptr;
    QGridLayout *m_summaryLayout = nullptr;
    QList<QWidget *> m_levelWidgets;
    DailyFigures m_day;
    bool m_viewed = false;
};

// The one instance while the program runs.
extern TMain1 *Main1;

} // namespace daily_report
