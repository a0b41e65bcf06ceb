#pragma once

#include "platform/ui/Form.h"

class QPushButton;

// The transfer-movement scale "مقايس التقييم للحركة": the points of the diplomas, family
// status, distinctions, sanctions and professional merit. The scale's row is in edit state
// while the dialog is shown (a new row for an empty scale); OK stores it, cancel drops the
// changes. The scale stays open: the score of every member reads it.
class TBoujBar1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TBoujBar1(QWidget *parent = nullptr);

    void BitBtn1Click();
    void BitBtn2Click();

    QPushButton *BitBtn1 = nullptr; // "موافق (Entr)"
    QPushButton *BitBtn2 = nullptr; // "إلغاء  (Esc)"

protected:
    void formActivate() override;
    // Closed by its frame: what the user typed is stored as by OK (refused, the dialog stays
    // open); the scale as read is left as it was.
    bool formCloseQuery() override;
    void formClose(CloseAction &action) override;
};
