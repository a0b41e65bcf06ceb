#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// "تحويل قائمة المترشحين لـ ش.ت.م نحو الوافي": the school code (kept in the school record) and
// the term, then the export of the fourth-year candidates to the guidance centre's table.
class TCandidat1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TCandidat1(QWidget *parent = nullptr);

    // 1 to 3, as chosen.
    int term() const;
    void setTerm(int term);
    // "   تحويل   ": checks the code, stores it, writes the table and says how it went.
    void BitBtn1Click();

    QLineEdit *Edit1 = nullptr; // school code
    QRadioButton *Terms[3] = {};
    QPushButton *BitBtn1 = nullptr; // export
    QPushButton *BitBtn2 = nullptr; // close

protected:
    void formShow() override;
};

namespace orientation {
// The menu command: Desactive, the window shown modally, then released.
void exportCandidates();
} // namespace orientation
