#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"
#include "shell/Groups.h"

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// "تشكسل الأفواج": the two groups of every class formed at once, single pupils moved between
// them in the grids, and the print of a level's groups.
class TGroupes1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TGroupes1(QWidget *parent = nullptr);
    ~TGroupes1() override;

    // The class changed: its counts shown again.
    void After();
    // "تشكيل الأفواج": the formation of every class of the school.
    void AmSuiteClick();
    // "طباعة": the groups of the selected level.
    void SpeedButton2Click();
    void BitBtn4Click();

    // Last year's folder: base folder + "\" + (Ann1 - 1) + "-" + (Ann2 - 1).
    QString previousYearFolder() const;

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    ui::DbGrid *DBGrid3 = nullptr;
    ui::DbGrid *DBGrid4 = nullptr;
    QLabel *G1Boys = nullptr;
    QLabel *G1Girls = nullptr;
    QLabel *G1Repeaters = nullptr;
    QLabel *G2Boys = nullptr;
    QLabel *G2Girls = nullptr;
    QLabel *G2Repeaters = nullptr;
    QLabel *TotalG1 = nullptr;
    QLabel *TotalG2 = nullptr;
    QLabel *TotalClass = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;

    // Last year's averages in subjects 20 and 30, looked up by the grids (made before
    // them, so that they outlive them).
    db::Query Sience;
    db::Query Phisic;
    // The pupils of the selected class: group 1 (every pupil not in group 2) and group 2.
    db::Table ElevesG1;
    db::Table ElevesG2;
    db::DataSource S_ElevesG1;
    db::DataSource S_ElevesG2;
    // Counts of the selected class: boys, girls and repeaters of each group.
    db::Query Q1;
    db::Query Q2;
    db::Query Q3;
    db::Query Q4;
    db::Query Q5;
    db::Query Q6;

    // Carried from one formation to the next while the window is open.
    shell::groups::Alternation alternation;

protected:
    void formActivate() override;
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;

private:
    void openLookups();
    void reopenGroups();
    int count(db::Query &query);
    void unhook();

    QString m_schema;
    std::function<void(db::Dataset &)> m_previousAfterScroll;
    bool m_hooked = false;
};
