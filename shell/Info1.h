#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QAction;
class QGroupBox;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace ui {
class DbGrid;
}

namespace yearend {
enum class Step;
}

// "عملية الإنتقال": the year end. The council decisions counted per level, then the steps in
// their order: save the year (year folder and archive), promotion, the classes of each level
// formed again, the first-years registered, the new school year; F8 brings the saved year
// back. Each step that changes the school runs once per school year and as a whole.
class TInfo1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TInfo1(QWidget *parent = nullptr);
    ~TInfo1() override;

    // The opening counts.
    void BT0Click();
    void BT1Click();
    void Sys5();
    void BT5Click();
    void BitBtn4Click();
    void Action1Execute();

    // The class formation of a level and the final registration of the first-years, given by
    // the folder that builds them; without them the buttons open the class formation window
    // (command window "TFormation1") once it is registered, and stay disabled before.
    static std::function<void(TInfo1 &window, int level)> classFormation;
    static std::function<void(TInfo1 &window)> finalRegistration;

    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *BT1 = nullptr;
    QPushButton *BT2 = nullptr;
    QGroupBox *Panel1 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;
    QPushButton *SCButton3 = nullptr;
    QPushButton *SCButton4 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BT4 = nullptr;
    QPushButton *BT5 = nullptr;
    QPushButton *BT6 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QAction *Action1 = nullptr;

protected:
    void formClose(CloseAction &action) override;

private:
    // Tells why the step cannot run now (a past year open, done this year, the step before it
    // not done); false then.
    bool mayRun(yearend::Step step);
    // The step buttons enabled for the steps not yet done this school year.
    void showSteps();
    // The data module and the main window's school record read again after a step.
    void reread();
    void openClassFormation();
};
