#pragma once

#include "platform/ui/Form.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db

namespace ui {

class DbDateEdit;
class DbEdit;

// A dialog over the current row of a record of part of a day (an absence, a lateness): the
// day's eight hours, the first four the morning, each a box for the row's flag H1..H8 beside
// an edit on its label C1..C8, with, as an option, the choice of the part of the day above
// them, and OK and Cancel. The caller puts the row in insert or edit state and stores or
// cancels it afterwards; the dialog never does. A timetable the labels are read from is opened
// on the first activation and closed with the dialog.
class DayHoursForm : public Form
{
    Q_OBJECT

public:
    // The parts of the day, numbered as the row stores them.
    enum Period { FullDay = 0, Morning = 1, Afternoon = 2, Lessons = 3 };

    ~DayHoursForm() override;

    // A part of the day chosen: its action runs, unless the choice is being set quietly.
    virtual void periodClick(int period);
    // An hour's box (1 to 8) clicked by hand.
    virtual void hourClick(int hour) = 0;
    virtual void OKClick() = 0;

    // The choice of the part of the day; none without it.
    QRadioButton *J = nullptr;
    QRadioButton *m = nullptr;
    QRadioButton *s = nullptr;
    QRadioButton *C = nullptr;
    std::array<QCheckBox *, 8> h = {};
    std::array<DbEdit *, 8> c = {};
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    struct Hours
    {
        // The choice of the part of the day above the hours, in a box titled with it.
        bool periods = true;
        // The morning's hours in blue, the afternoon's in red.
        bool coloured = false;
        // The widest a label's edit grows; 0: no limit.
        int labelWidth = 0;
    };

    DayHoursForm(const char *name, const char *title, db::DataSource *row, QWidget *parent);

    void addHours(QVBoxLayout *layout, const Hours &hours);
    void addButtons(QVBoxLayout *layout);
    // Leaving one of these edits writes its date, then runs rule.
    void watchDates(std::initializer_list<DbDateEdit *> dates, std::function<void()> rule);
    // The timetable, opened on the first activation and closed once with the dialog. With a
    // master it follows that master (fields masterFields) while open, and masterAfter after.
    void setTimetable(db::Table *timetable, db::DataSource *master = nullptr,
                      db::DataSource *masterAfter = nullptr, const QString &masterFields = {});
    // True the first time only (coming back in front after a message changes nothing); the
    // timetable is opened then.
    bool firstActivation();
    void closeTimetable();

    bool editing() const;
    db::Dataset &row() const;
    // The hours' captions from the options record's H1..H8; none when it holds no row.
    void setHourCaptions(db::Dataset *options);
    // The boxes show the row's flags.
    void showStoredHours();
    // The row's flags from the boxes, while it is edited.
    void storeHours();
    // An hour not ticked keeps no label.
    void clearUntickedLabels();
    // The labels as their edits show them: one corrected by hand stays.
    void storeLabels();
    int checkedPeriod() const;
    // The part of the day the row holds; none or out of range: the full day.
    int storedPeriod() const;
    // The choice set without running its action.
    void selectPeriodQuietly(int period);
    bool selectingQuietly() const { return m_quiet; }
    // The part's action: its enabled boxes ticked, every other one not, then stored.
    void tickPeriod(int period);
    // The message said, and the dialog stays open.
    void refuse(const QString &message);

    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::DataSource *m_row;
    db::Table *m_timetable = nullptr;
    db::DataSource *m_master = nullptr;
    db::DataSource *m_masterAfter = nullptr;
    QString m_masterFields;
    QList<DbDateEdit *> m_dates;
    std::function<void()> m_dateRule;
    bool m_quiet = false;
    bool m_activated = false;
    bool m_closed = false;
    // Set as the dialog closes: its rules no longer run.
    bool m_closing = false;
};

} // namespace ui
