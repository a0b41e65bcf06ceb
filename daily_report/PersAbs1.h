#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

namespace ui {
class DbGrid;
class ImageBox;
} // namespace ui

namespace daily_report {

// "الغيابات و التأخرات": the staff absences window of the daily report. The member list with
// its alphabetical search, and the member's absences and lateness with new, change and delete
// through the shared dialogs. Made at start, shown modally for the teachers or the educational
// assistants; no member is edited here and nothing is printed.
class TPersAbs1 : public ui::Form
{
    Q_OBJECT

public:
    enum Staff { Teachers, Assistants };

    explicit TPersAbs1(QWidget *parent = nullptr);

    // The list filtered and ordered for the kind, its fifth column set, the first member
    // current, the window shown modally.
    void showFor(Staff staff);
    // The list's filter, order and fifth column for the kind (what showFor does first).
    void prepare(Staff staff);

    void search(const QString &text);
    void absenceNew();
    void absenceChange();
    void absenceDelete();
    void latenessNew();
    void latenessChange();
    void latenessDelete();

    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    ui::ImageBox *Image1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid3 = nullptr;
    QPushButton *Close = nullptr;

protected:
    void formActivate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

extern TPersAbs1 *PersAbs1;

} // namespace daily_report
