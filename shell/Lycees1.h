#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QWidget;

namespace ui {
class DbGrid;
} // namespace ui

// The secondary schools of orientation: a read-only list edited one row at a time in a panel
// under it. A new school takes the number after the last one.
class TLycees1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TLycees1(QWidget *parent = nullptr);

    // Opened from the menu: only the close button, no OK and Cancel.
    void showCloseOnly();

    void BtnNewClick();
    void BtnEditClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnDelClick();
    void BtnCloseClick();
    void BtnConfClick();

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnDel = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnConf = nullptr;
    QPushButton *BtnAnnul = nullptr;
    QWidget *PanelEdit = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    void editing(bool on);
};
