#pragma once

#include "platform/ui/Form.h"

class QPushButton;

// The options window: the options record (class-council dates, entry date, holidays, marks,
// who signs the notices) and the school record's grade-sheet signature flag. Nothing is stored
// until OK; Cancel drops the pending changes of both records.
class TPrefers1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TPrefers1(QWidget *parent = nullptr);

    void BitBtn4Click();
    void BitBtn5Click();

    QPushButton *SCButton1 = nullptr;
    QPushButton *SCButton2 = nullptr;

protected:
    void formClose(CloseAction &action) override;
};
