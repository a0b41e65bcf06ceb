#pragma once

#include "platform/ui/Form.h"

#include <QDate>

#include <array>
#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace db {
class DataSource;
class Dataset;
class Table;
} // namespace db

namespace ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
} // namespace ui

// The staff absence dialog: edits the current row of a member's absences (start and return
// dates, kind, pay decision, part of the day and the hours missed with the classes of the
// teacher's timetable). The caller puts the row in insert or edit state and stores or cancels
// it after the dialog; the dialog never does. Shared with the daily report program, which
// hands it its own datasets.
class TAbsDiag1 : public ui::Form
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
        // The daily report program's copy: no decision list, and every hour box stays
        // selectable.
        bool decisionList = true;
        bool lockFreeHours = true;
    };

    explicit TAbsDiag1(const Sources &sources, QWidget *parent = nullptr);
    ~TAbsDiag1() override;

    // The fourteen kinds offered.
    static QStringList absenceKinds();

    void dateRule();
    void periodClick(int period);
    void hourClick(int hour);
    void OKClick();

    ui::DbDateEdit *Debut = nullptr;
    ui::DbDateEdit *Fin = nullptr;
    ui::DbEdit *Dure = nullptr;
    ui::DbComboBox *Type = nullptr;
    ui::DbComboBox *Dicision = nullptr;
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
    int checkedPeriod() const;
    void selectPeriod(int period, bool apply);
    void applyPeriod(int period);
    void storeHours();
    void closeTimetable();
    bool refuse(const QString &message);

    Sources m_sources;
    bool m_quiet = false;
    bool m_activated = false;
    bool m_closed = false;
};
