#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QComboBox;
class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The monthly absence rates of the administrative staff, the teachers and the pupils, one
// AbsTaux row per month, with the classes' hours due.
class TTauxAbs1 : public ui::Form
{
public:
    explicit TTauxAbs1(QWidget *parent = nullptr);
    ~TTauxAbs1() override;

    // The month (1 January … 12 December) selected in the list, its row shown.
    void selectMonth(int month);
    int month() const;

    void BtnCalculClick();
    void BtnPrintClick();

    db::Table Classes;
    db::Table AbsTaux;
    db::DataSource S_Classes;
    db::DataSource S_AbsTaux;

    QComboBox *Mois = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BtnCalcul = nullptr;
    QPushButton *BtnPrint = nullptr;
    QPushButton *BtnClose = nullptr;

protected:
    void formActivate() override;
    bool formCloseQuery() override;

private:
    void MoisChange();
    void AbsTauxCalcFields(db::Dataset &row);
};
