#pragma once

#include "platform/ui/Form.h"

#include <QDate>
#include <QVariant>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
class DataSource;
class Dataset;
class Table;
} // namespace db

namespace ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbRadioGroup;
} // namespace ui

// The absence dialog: edits the current row of a pupil's absences (start and return dates,
// reason, justification, part of the day and the lesson hours missed with their subjects from
// the class timetable). The caller stores or cancels the row; the dialog never does.
// Shared with the daily report program, which hands it its own datasets.
class TAbsEleve1 : public ui::Form
{
    Q_OBJECT

public:
    struct Sources
    {
        // The absence row, in insert or edit state.
        db::DataSource *absence = nullptr;
        // Timetable slots (J, H, NumMat, GNumMat) of the pupil's class.
        db::Table *timetable = nullptr;
        // The class the timetable is linked to while the dialog is open, and the link it gets
        // back on closing; no class: the timetable is already linked, it is only opened.
        db::DataSource *classSource = nullptr;
        db::DataSource *designMaster = nullptr;
        // The options record with the hour labels H1..H8.
        db::Dataset *prefers = nullptr;
        std::function<QDate()> today;
        // Justifying always writes the return date, also over one already entered.
        bool overwriteReturnDate = false;
    };

    explicit TAbsEleve1(const Sources &sources, QWidget *parent = nullptr);
    ~TAbsEleve1() override;

    // Short name of a subject in the absence record ("رياض"); empty for a code without one.
    static QString shortSubjectName(int numMat, bool groupSubject);
    // The part-of-day text stored for the lesson hours ticked: a blank and the hour's label
    // for each, in hour order.
    static QString hoursText(const std::array<bool, 8> &ticked,
                             const std::array<QString, 8> &labels);

    void timetableStep();
    void periodClick(int period);
    void hourClick(int hour);
    void ABSClick(int index);
    void OKClick();

    ui::DbDateEdit *DateAbs = nullptr;
    ui::DbDateEdit *DateFin = nullptr;
    ui::DbEdit *NombreJ = nullptr;
    ui::DbComboBox *Cose = nullptr;
    ui::DbRadioGroup *ABS = nullptr;
    QRadioButton *J = nullptr;
    QRadioButton *m = nullptr;
    QRadioButton *s = nullptr;
    QRadioButton *C = nullptr;
    std::array<QCheckBox *, 8> h = {};
    std::array<ui::DbEdit *, 8> c = {};
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool editing() const;
    QDate today() const;
    int checkedPeriod() const;
    void selectPeriodQuietly(int period);
    void runPeriodAction(int period);
    void storeHours();
    void closeTimetable();

    Sources m_sources;
    int m_period = 0;
    bool m_quiet = false;
    bool m_activated = false;
    bool m_closed = false;
};

namespace pupils {
// Whether the pupil has a stored absence, other than the one numbered except, sharing a day
// with the period from start to end (no end: still running, every day from start on).
bool overlapsStoredAbsence(db::Database &school, const QString &mat, const QDate &start,
                           const QDate &end, const QVariant &except = {});
} // namespace pupils
