#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPushButton;

// The layout the year-folder and archive dialogs share: a heading "السنة الدراسية", the two
// years with "-" between them (the first on the right), OK and Cancel.
class YearDialog : public ui::Form
{
    Q_OBJECT

public:
    YearDialog(const QString &objectName, const QString &caption, QWidget *parent);

    // The school year typed, checked before any path is built from it: empty when it is one,
    // else the message to show.
    QString typedYearError() const;

    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    // Tells a typed year that is none and keeps the dialog open; false then.
    bool checkTypedYear();
};
