#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class DbGrid;
class Gauge;
} // namespace ui

// The pupils' monthly absences per class: the hours lost per pupil, class and level for the
// month chosen, and their prints.
class TAbsMois1 : public ui::Form
{
public:
    explicit TAbsMois1(QWidget *parent = nullptr);
    ~TAbsMois1() override;

    // Computes the month (1 January … 12 December) as choosing it in the list does.
    void chooseMonth(int month);

    void printClass();
    void printLevel();
    void printAll();

    db::Table Divs;
    db::Table Classes;
    db::Table AbsMois;
    db::Query QNiv;   // level totals
    db::Query QClass; // class totals
    db::DataSource S_Divs;
    db::DataSource S_Classes;
    db::DataSource S_AbsMois;

    QComboBox *Mois = nullptr;
    ui::DbGrid *DBGrid1 = nullptr; // levels
    ui::DbGrid *DBGrid2 = nullptr; // classes of the level
    ui::DbGrid *DBGrid3 = nullptr; // pupils of the class
    ui::Gauge *Gauge1 = nullptr;
    QPushButton *BtnNiv = nullptr;
    QPushButton *BtnClass = nullptr;
    QPushButton *BtnAll = nullptr;
    QPushButton *BtnClose = nullptr;

private:
    void MoisChange();
    void ClassesCalcFields(db::Dataset &classes);
    void openCursors();
    void closeCursors();
};
