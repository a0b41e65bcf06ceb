#pragma once

#include "platform/ui/Form.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The promotion help "مساعدة": the waiting times of the current scale row (read only) and the
// shortest, middle and longest dates of the move to the echelon.
class TPR_Dialog21 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPR_Dialog21(QWidget *parent = nullptr);

    QLabel *Echelon = nullptr;          // after "الإنتقال إلى الدرجة :"
    std::array<QLineEdit *, 3> Dates{}; // "دنيا :", "وسطى :", "قصوى :"
    QPushButton *BitBtn1 = nullptr;     // "موافق (Entr)"
};

namespace staff {

// The help of echelon k (1..10) of the promotions page, for the current grade of the current
// member: counts from the confirmation date for the first echelon, from the date of echelon
// k-1 otherwise. A missing scale row or base date is said and no help is shown.
void promotionHelp(int echelon, QWidget *parent = nullptr);

} // namespace staff
