#pragma once


#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

#include <QList>

#include <functional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

namespace pupils {
class ClassPupils;
} // namespace pupils

namespace ui {
class DbDateEdit;
class DbEdit;
class DbGrid;
class DbLookupComboBox;
class DbMemo;
class ImageBox;
class SpeedButton;
} // namespace ui

// The pupil file: registers new pupils with their code and register number, keeps their
// personal and family data, groups and deletes them. A child window of the main window, made
// once at start; the menu command prepares the data module and shows it again.
class Televe1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Televe1(QWidget *parent = nullptr);
    ~Televe1() override;

    // A print of the window, or the previous-school picker, given by the code that builds its
    // report or window; a button whose action is not given stays disabled.
    enum class Action { ClassList, Certificate, Card, Summons, PreviousSchool };
    static void setAction(Action print, std::function<void(Televe1 &)> run);

    // What the menu command does to the window before showing it: the data page, the
    // alphabetical order, the pupil count and the handlers hooked into the data module.
    void prepareForShow();

    void btn6Click();
    void btn4Click();
    void btn5Click();
    void B3Click();
    void Index6Click();
    void SpeedButton3Click();
    void KEY1Click();
    void KEY2Click();
    void KEY3Click();
    void G0Click();
    void G1Click();
    void G2Click();
    void Edit1Change();
    void Edit2Change();
    // Arrow Down and Up in a search box: the grid, next or previous pupil.
    bool Edit1KeyDown(int key);
    void Edit3Exit();
    void Edit4Exit();
    bool DBGrid1KeyDown(int key);
    void DBGrid1KeyPress(QChar key);
    void Button1Click();
    void sb15Click();
    void sb13Click();
    void SCSpeedButton1Click();
    void SCSpeedButton2Click();
    // The pages of what the school knows of the pupil: career, health, conduct, absences.
    void PageControl1Change();
    void btn7Click();
    void btn8Click();
    void SpeedButton1Click();
    void SCButton15Click();
    void SCButton14Click();
    void SCButton5Click();
    void SCButton6Click();
    void SCButton7Click();
    void SCButton8Click();
    void SCButton9Click();
    void SCButton10Click();
    void SCButton11Click();
    void SCButton12Click();
    void Action10Execute();
    void ANotesCalcFields(db::Dataset &rows);
    // The career query over the current year and the year folders found on disk.
    void buildCareerQueries();
    void ClassesAfterScroll(db::Dataset &classes);
    void DivsAfterScroll(db::Dataset &levels);
    void elevesAfterScroll(db::Dataset &pupils);
    void elevesNessChange(db::Field &ness);
    void elevesPauvreChange(db::Field &pauvre);
    void S_ElevesStateChange(db::DataSource &source);

    // The registration code of a pupil of a level with a running number in a school year
    // whose first calendar year is ann1: empty for a level other than 1 to 4.
    static QString registrationCode(int ann1, int level, int num);

    // Navigation column.
    ui::DbGrid *DB1 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    QRadioButton *KEY1 = nullptr;
    QRadioButton *KEY2 = nullptr;
    QRadioButton *KEY3 = nullptr;
    QPushButton *b4 = nullptr;
    QPushButton *b5 = nullptr;
    QPushButton *b6 = nullptr;
    QPushButton *b7 = nullptr;
    // Pupils column.
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *TOTALlabel = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QRadioButton *G0 = nullptr;
    QRadioButton *G1 = nullptr;
    QRadioButton *G2 = nullptr;
    // Side bar and pages.
    ui::SpeedButton *Button1 = nullptr;
    ui::SpeedButton *sb15 = nullptr;
    ui::SpeedButton *sb13 = nullptr;
    ui::SpeedButton *SCSpeedButton1 = nullptr;
    ui::SpeedButton *SCSpeedButton2 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    // The data page.
    QPushButton *Btn6 = nullptr;
    QPushButton *Btn4 = nullptr;
    QPushButton *Btn5 = nullptr;
    QPushButton *B3 = nullptr;
    QPushButton *SpeedButton3 = nullptr;
    ui::DbEdit *Nom = nullptr;
    ui::DbDateEdit *Dtness = nullptr;
    ui::DbEdit *AnnNess = nullptr;
    ui::DbLookupComboBox *Pauv_cat = nullptr;
    ui::DbLookupComboBox *NumClass = nullptr;
    ui::ImageBox *Photo = nullptr;
    // The career page: the results of this year and of the archived years, with the labels of
    // each year.
    db::Query ANotes;
    db::Query TITRES;
    db::Query OBSERV;
    db::Query ORIONTS;
    db::DataSource S_ANotes;
    ui::DbGrid *DBGrid3 = nullptr;
    // Health, conduct, absences and notices.
    ui::DbMemo *Sante = nullptr;
    QPushButton *btn7 = nullptr;
    QPushButton *btn8 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *SCButton15 = nullptr;
    QPushButton *SCButton14 = nullptr;
    ui::DbGrid *DBGrid5 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    QPushButton *SCButton5 = nullptr;
    QPushButton *SCButton6 = nullptr;
    QPushButton *SCButton7 = nullptr;
    QPushButton *SCButton8 = nullptr;
    QPushButton *SCButton9 = nullptr;
    QPushButton *SCButton10 = nullptr;
    QPushButton *SCButton11 = nullptr;
    QPushButton *SCButton12 = nullptr;
    QAction *Action10 = nullptr;

protected:
    void formCreate();
    void formActivate() override;

private:
    QWidget *buildNavigation();
    QWidget *buildPupils();
    QWidget *buildSideBar();
    QWidget *buildDataPage();
    QWidget *buildCareerPage();
    QWidget *buildHealthPage();
    QWidget *buildConductPage();
    QWidget *buildAbsencesPage();
    void setUpCareer();
    void hourCaptions();
    bool deleteConfirmed();
    void buildKeys();
    void showPage(int index);
    void sortOrder();
    void countPupils();
    void enableByPupil();
    void showPhoto();
    void runAction(Action print);
    void enableActions(bool browsing);

    // The handlers this window hooks into the data module; the neutral state unhooks them.
    void hookDataModule();

    pupils::ClassPupils *m_pupils = nullptr;
    // The shared datasets as the window left them for another window.
    QList<QWidget *> m_browseOnly;
    QList<QWidget *> m_editOnly;
};

extern Televe1 *eleve1;
