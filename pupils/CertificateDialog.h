#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class DbEdit;
class DbLookupComboBox;
} // namespace ui

namespace pupils {

// The certificate dialog of both programs: the first certificate's number (the school
// record's Num, a counter both programs share), who prepared them (choosing a name makes it
// the current row of the preparers), one pupil (ch1) or all (ch2), OK and Cancel.
class CertificateDialog : public ui::Form
{
    Q_OBJECT

public:
    // Where the two programs' dialogs differ.
    struct Options
    {
        db::DataSource *school = nullptr;    // the school record
        db::DataSource *preparers = nullptr; // their Num and Nom
        bool numberFirst = false; // "الرقم :" above "أنجزت من طرف :" (the daily report's)
        bool keepOnCancel = true; // a number typed is stored on Cancel too, not dropped
    };

    // Whether one pupil is wanted (ch1), as the dialog was left.
    bool onePupil() const;
    // The name of the current preparer; empty without one.
    static QString preparerOf(db::Dataset &preparers);

    QLabel *preparerLabel = nullptr;
    ui::DbLookupComboBox *DBLookupComboBox1 = nullptr;
    QLabel *numberLabel = nullptr;
    ui::DbEdit *DBEdit1 = nullptr;
    QRadioButton *ch1 = nullptr;
    QRadioButton *ch2 = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Cancel = nullptr;

protected:
    CertificateDialog(const char *name, const Options &options, QWidget *parent);

    void formActivate() override;
    void formClose(CloseAction &action) override;

private:
    Options m_options;
};

} // namespace pupils
