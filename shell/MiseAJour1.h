#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class Gauge;
} // namespace ui

// The migration to the current subject list, offered by the start-up while the subject table
// still holds code 52: a gauge, "MISE A JOUR" (the default button) and the cancel button.
class TMiseAJour1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TMiseAJour1(QWidget *parent = nullptr);

    // Runs the migration on the school database, then closes the window; a failure shows its
    // error with nothing changed.
    void BitBtn1Click();

    ui::Gauge *Gauge1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};

namespace shell {
// The start-up's hook: the window shown modally, then the data module's subjects, grade lines
// and assignments read again.
void runSubjectCodeMigration();
} // namespace shell
