#pragma once

#include "platform/ui/Form.h"
#include "staff/CareerHelp.h"

#include <array>

class QLabel;
class QPushButton;

namespace ui {
class DbEdit;
}

// The administrative-mark help "مساعدة": the five bands of the current marking-scale row with
// their limits. The box the user was last in gives the chosen mark (its value) and remark (its
// band's name); OK without a choice is refused.
class TPR_Dialog31 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog31(QWidget *parent = nullptr);

    std::optional<staff::MarkChoice> choice() const { return m_chooser.choice(); }

    QLabel *Echelon = nullptr; // after "الدرجة الحالية :"
    // Per band, the from and to boxes.
    std::array<std::array<ui::DbEdit *, 2>, staff::MarkBandCount> Limits{};
    QPushButton *BitBtn1 = nullptr; // "موافق (Entr)"
    QPushButton *BitBtn2 = nullptr; // "إلغاء (Esc)"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void okClick();

    staff::MarkChooser m_chooser;
};

namespace staff {

// The help of the group "العلامة الإدارية " for the current member: the scale row of his
// echelon (`Echell`); on OK his `Note_adm` and `Obs_adm` take the choice and his row stays in
// edit state for the file's save or cancel. A member without echelon, or an echelon the scale
// lacks, is said and no help is shown.
void markHelp(QWidget *parent = nullptr);

} // namespace staff
