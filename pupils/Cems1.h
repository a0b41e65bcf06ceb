#pragma once

#include "platform/ui/Form.h"

#include <QVariant>

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class DbGrid;
} // namespace ui

// The middle schools pupils come from and go to, kept in the data module's Cems. Opened from
// the menu it edits the list; opened by the admissions or departures it is a picker: OK ends
// it and the caller reads the current school's number.
class TCems1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TCems1(QWidget *parent = nullptr);

    // Opened from the menu: the close button, no OK and Cancel.
    void showCloseOnly();
    // Opened as a picker, on the school numbered num (the first one when none has it).
    void showPicker(const QVariant &num);
    // The picker's answer: the number of the school current in the list, empty when none.
    QVariant chosenNumber() const;

    void BtnNewClick();
    void BtnEditClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnDelClick();
    void BtnCloseClick();
    // Typed in the grid: the character joins the search box and the list follows it.
    void DBGrid1KeyPress(QChar key);
    // Navigation keys empty the search box without searching.
    void DBGrid1KeyDown(int key);

    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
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
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editing(bool on);
};

namespace pupils {
// The middle-schools picker over the school numbered current: the chosen school's number, or
// nothing when cancelled.
std::optional<QVariant> pickMiddleSchool(const QVariant &current, QWidget *parent);
} // namespace pupils
