#pragma once

#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QDate;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

namespace pupils {

// What the admissions and departures windows share over their register: the total and the
// period views around 1 October, the editing buttons and what they do, the new row's number,
// the one-row prints and the two pickers' searches.
class MoveWindow : public ui::Form
{
    Q_OBJECT

public:
    // The period views.
    void RadioAllClick();
    void RadioBeforeClick();
    void RadioAfterClick();
    virtual void NewClick() = 0;
    void EditClick();
    void DeleteClick();
    void PostClick();
    void CancelClick();
    // The previous or the new school, from the middle-schools list.
    void SchoolPickerClick();

    // The number of rows shown, as "المجموع :" shows it.
    int count() const;

    ui::DbGrid *DBGrid1 = nullptr;
    QLabel *TotalLabel = nullptr;
    QRadioButton *RadioAll = nullptr;
    QRadioButton *RadioBefore = nullptr;
    QRadioButton *RadioAfter = nullptr;
    QPushButton *NewBtn = nullptr;
    QPushButton *EditBtn = nullptr;
    QPushButton *DeleteBtn = nullptr;
    QPushButton *PostBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *PupilPicker = nullptr;
    QPushButton *SchoolPicker = nullptr;
    QPushButton *FinalBtn = nullptr;
    QList<QPushButton *> printButtons;

protected:
    // Where the two registers differ.
    struct Register
    {
        db::Table &rows;
        db::DataSource &source;
        const char *table;       // its name in the school
        const char *dateField;   // the date the period views filter on
        const char *numberField; // the running number
        const char *rowField;    // the row number that names a row
        const char *schoolField; // the school the picker sets
        bool refuseFinal;        // "حــــذف" refuses a final row
    };
    MoveWindow(const Register &r, QWidget *parent);

    void formActivate() override;

    // "المجموع :" and the period views, the whole register checked.
    void addPeriodViews(QWidget *column, QVBoxLayout *layout);
    // The five editing buttons, with the captions of posting and cancelling.
    void addEditButtons(QWidget *parent, QHBoxLayout *buttons, const char *postCaption,
                        const char *cancelCaption);
    // What the menu command does first: the register open, the period view of the month.
    void showPeriodOfMonth();
    // States what the window needs of the shared datasets: the pupil picker's levels, classes
    // and pupils, then the register; the windows add their own.
    void watchRegister();
    // Back in front with its rows given back: the buttons and views that follow them.
    virtual void rowsRestored() {}
    void applyPeriod();
    void showCount();
    int schoolYear() const;
    // The editing buttons as the register browses or edits.
    void enableEditButtons(bool browsing);
    // The number is given only on or after 1 October, the row's date deciding.
    void lockNumber(ui::DbEdit *number);
    // "جـديـــد": the number dialog, then a new row, fill setting its fields from the kind of
    // movement chosen, then its number. False when the user gave up.
    bool insertNumbered(ui::DbEdit *number, const std::function<void(int kind)> &fill);
    // run with the register showing the current row alone, then its period view and row back.
    void printAlone(const std::function<void()> &run);
    // The quick search: the pupil chosen made current in the school's level, class and pupil
    // cursors. False when none was.
    bool locateChosenPupil();
    // The pupil of row (its Niv, NumClass and Mat) made current in the same cursors; false
    // when one of them is not found.
    static bool locatePupil(db::Dataset &row);
    // The same, the user told why when the pupil is not there; `notDone` says what did not
    // happen ("لم يحذف التلميذ").
    bool locatePupilOrSay(db::Dataset &row, const QString &notDone);
    // The other register's row, numbered and final, that goes with a change of regime on day
    // (a departure for an admission, an admission for a departure). Where the other register
    // holds it already, only "تم تغيير نظام  التلميذ بنجاح" is said. Otherwise, when the user
    // answers yes to question, a row is added that fill completes; on or after 1 October it
    // takes the number after the highest, said with numbered. Then the change is said.
    struct Mirror
    {
        db::Table &rows;
        const char *table;
        const char *dateField;
        const char *numberField;
        const char *question;
        const char *numbered;
    };
    void offerMirror(const Mirror &other, const QVariant &mat, const QDate &day,
                     const std::function<void(db::Dataset &row)> &fill);
    // Every row of the register, no period filter.
    static void showWhole(db::Table &rows);

    Register m_register;
};

} // namespace pupils
