#pragma once

#include "platform/ui/Form.h"

class QAction;
class QPushButton;

namespace ui {
class DbGrid;
} // namespace ui

// The subjects: coefficients per level and in the certificate exam, whether the subject is
// examined there, and the teacher responsible for it.
class Tmatieres1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tmatieres1(QWidget *parent = nullptr);
    ~Tmatieres1() override;

    // F6: every subject's P6 set to its code, so that its teachers are found by their main
    // subject again.
    void Action1Execute();
    void SCButton1Click();

    // Called by the subjects command before showing: while the window is open, the
    // responsible teacher named in matieres.resp is marked in his staff record at once.
    void hook();

    ui::DbGrid *DBGrid3 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QAction *Action1 = nullptr;

protected:
    void formShow() override;
    void formActivate() override;
    void formClose(CloseAction &action) override;
};

extern Tmatieres1 *matieres1;
