#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class Gauge;
} // namespace ui

// The rebuild of the main tables (F12 of the start dialog): a gauge, the button that runs the
// rebuild and the close button. Shown modally before the data module exists.
class TRebuild1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TRebuild1(QWidget *parent = nullptr);

    // Runs the rebuild on the base folder's DATA, tells how it ended and closes the window.
    void BitBtn1Click();
    void BitBtn2Click();

    ui::Gauge *Gauge1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};

namespace shell {
// F12 of the start dialog: the rebuild window, shown modally and released.
void showRebuild(QWidget *parent);
} // namespace shell
