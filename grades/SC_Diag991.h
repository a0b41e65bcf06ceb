#pragma once

#include "grades/CouncilPreparation.h"
#include "platform/ui/Form.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ui {
class DbRadioGroup;
}

// The options of the class-council preparation: which levels, what to prepare, and the age
// rule of repeaters kept in the school record. term is the one checked in the grade sheets.
class TSC_Diag991 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag991(int term, QWidget *parent = nullptr);

    // What was chosen; a box that is disabled is not chosen.
    grades::CouncilOptions options() const;

    void UNClick();
    void TOUSClick();
    void BitBtn1Click();

    QRadioButton *UN = nullptr;
    QRadioButton *TOUS = nullptr;
    QCheckBox *Box4 = nullptr;
    QCheckBox *Box2 = nullptr;
    QCheckBox *Box1 = nullptr;
    QCheckBox *Orio1 = nullptr;
    QCheckBox *Box3 = nullptr;
    QCheckBox *Orio2 = nullptr;
    ui::DbRadioGroup *Anim = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void formActivate() override;

private:
    int m_term;
};
