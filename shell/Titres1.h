#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The distinctions: the term-average ranges and the distinction and council remark each one
// gives, added, changed and deleted through a small dialog.
class TTitres1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TTitres1(QWidget *parent = nullptr);

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void FermmerClick();

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton4 = nullptr;
    QPushButton *SCButton1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void editInDialog();
};
