#pragma once

#include "platform/ui/Form.h"

#include <array>

class QPushButton;

namespace ui {
class DbMemo;
} // namespace ui

namespace daily_report {

// "AUTRES1": the counsellor's remarks on the facilities (M1 … M7) of the daily record shown in
// the main window, stored or discarded before they are printed or the window closes. Made at
// start, shown modally by the main window's "المرافق".
class TAUTRES1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAUTRES1(QWidget *parent = nullptr);
    ~TAUTRES1() override;

    // "موافق": the daily record stored when it is being typed.
    void OKClick();
    // "ألغاء": its typing dropped.
    void CancelClick();
    // "طبــاعــة": the facilities page previewed.
    void PrintClick();
    // The buttons follow the daily record's state: typing enables store and discard only.
    void stateChanged();

    // The boxes of M1 … M7.
    std::array<ui::DbMemo *, 7> M{};
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;
    QPushButton *Print = nullptr;
    QPushButton *Close = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    void unwatch();
};

extern TAUTRES1 *AUTRES1;

} // namespace daily_report
