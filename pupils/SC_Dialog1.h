#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace ui {
class DbEdit;
class DbLookupComboBox;
} // namespace ui

// The certificate dialog: the number of the first certificate (the school record's Num), who
// prepared them, and one pupil or all. Made at start and kept for the run; the pupil file and
// the departures window show it before printing certificates.
class TSC_Dialog1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Dialog1(QWidget *parent = nullptr);
    ~TSC_Dialog1() override;

    // The dialog of the run, made on first use when the start did not make it.
    static TSC_Dialog1 &instance();

    // Whether one pupil is wanted (ch1), as the dialog was left.
    bool onePupil() const;
    // The preparer chosen: the current charges name.
    static QString preparer();

    QLabel *preparerLabel = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    QLabel *numberLabel = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    QRadioButton *ch1 = nullptr;
    QRadioButton *ch2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    void formActivate() override;
    void formClose(CloseAction &action) override;
};

extern TSC_Dialog1 *SC_Dialog1;
