#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class DbGrid;
class SpinEdit;
} // namespace ui

// The teaching assignments ("خدمة الأساتذة"): for the subject chosen above, its teachers, the
// pool of its classes not yet given to a teacher and the current teacher's assignments; the
// duties taken from the timetable or typed in; the service computation. Long-lived MDI child.
class Taffect1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Taffect1(QWidget *parent = nullptr);
    ~Taffect1() override;

    // The command's share before the window shows: its totals query opened.
    void prepare();

    void matieresAfterScroll();
    // Rebuilds the pool of the current subject row.
    void SCButton110Click();
    // Gives the current pool row to the current teacher.
    void AFFGrid2DblClick();
    // Takes the current assignment back (asks first).
    void AFFGridDblClick();
    // Every teacher's duties from the timetable.
    void SpeedButton6Click();
    // One duty of the current teacher, typed in.
    void SpeedButton9Click();
    // Empties the pool of the current subject code.
    void BitBtn3Click();
    // Deletes the assignments of the current subject code.
    void ToolButton7Click();
    // Deletes every assignment.
    void SpeedButton10Click();
    // Teachers grid read-only or editable.
    void BitBtn7Click();
    // The service computation.
    void ToolButton3Click();
    void Query1CalcFields(db::Dataset &totals);

    ui::DbGrid *DBGrid5 = nullptr;
    ui::DbGrid *AFFGrid2 = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *AFFGrid = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    QPushButton *SCButton5 = nullptr;
    QPushButton *SCButton6 = nullptr;
    QPushButton *SCButton110 = nullptr;
    QPushButton *SCButton8 = nullptr;
    QPushButton *SCButton7 = nullptr;
    QPushButton *SCButton4 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton10 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    ui::SpinEdit *SpinEdit1 = nullptr;

    // The subject totals of the teachers whose main subject is the current one.
    db::Query Query1;
    db::DataSource S_Query1;

protected:
    void formShow() override;
    void formActivate() override;
    void formDeactivate() override;

private:
    void buildGrids();
    void buildButtons();
    bool confirmed(const QString &text);
    void reopenAssignments();

    bool m_editing = false;
    // Its handler is on matieres (the window is the active one).
    // The subjects' order and filter were set once since the window was prepared.
    bool m_setUp = false;
    // The teacher current when the window left the front.
    QVariant m_teacher;
};

extern Taffect1 *affect1;
