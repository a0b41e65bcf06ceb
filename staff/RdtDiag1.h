#pragma once

#include "platform/ui/Form.h"

#include <QDate>

#include <array>

class QCheckBox;
class QPushButton;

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

// The staff lateness dialog: edits the current row of a member's lateness (day, amount and
// unit, pay decision, the hour concerned with its class from the teacher's timetable). The
// caller stores or cancels the row. Shared with the daily report program.
class TRdtDiag1 : public ui::Form
{
    Q_OBJECT

public:
    struct Sources
    {
        // The lateness row (DRetard, Dure, Unit, Dicision, H1..H8, C1..C8).
        db::DataSource *lateness = nullptr;
        db::Dataset *staff = nullptr;
        db::Table *timetable = nullptr;
        db::Dataset *prefers = nullptr;
        // The school record (Ann1); none: no school-year check.
        db::Dataset *societe = nullptr;
    };

    explicit TRdtDiag1(const Sources &sources, QWidget *parent = nullptr);
    ~TRdtDiag1() override;

    void dateRule();
    void hourClick(int hour);
    void OKClick();

    ui::DbDateEdit *Dretard = nullptr;
    ui::DbEdit *Dure = nullptr;
    ui::DbComboBox *Unit = nullptr;
    ui::DbComboBox *Dicision = nullptr;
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
    void closeTimetable();
    void refuse(const QString &message);

    Sources m_sources;
    bool m_activated = false;
    bool m_closed = false;
};
