#pragma once

#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbLookupComboBox;
} // namespace ui

namespace daily_report {

// The certificate dialog: the first certificate's number (the school record's counter), who
// prepared the certificates, and one pupil or the whole class. Made at start. A number typed is
// stored on OK and dropped on cancel.
class TDialog1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TDialog1(QWidget *parent = nullptr);

    // Whether the first choice (one pupil) is selected.
    bool onePupil() const;
    // The current preparer's name; empty without one.
    static QString preparer();

    ui::DbEdit *DBEdit1 = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    QRadioButton *ch1 = nullptr;
    QRadioButton *ch2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
};

extern TDialog1 *Dialog1;

} // namespace daily_report
