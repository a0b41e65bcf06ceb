#pragma once

#include "platform/ui/Form.h"

class QPushButton;

namespace ui {
class DbComboBox;
class DbImage;
} // namespace ui

// The school card: the identity of the school on the shared school record, which every report
// prints. While the record is being edited only save and cancel are enabled, so the card cannot
// be left with unsaved changes.
class Tsociete1 : public ui::Form
{
    Q_OBJECT

public:
    explicit Tsociete1(QWidget *parent = nullptr);
    ~Tsociete1() override;

    void S_SocieteStateChange();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

    ui::DbComboBox *Syst = nullptr;
    ui::DbImage *Signature = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn4 = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void unhook();
    void pasteSignature();
};
