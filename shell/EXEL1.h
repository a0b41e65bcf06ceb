#pragma once

#include "platform/ui/Form.h"
#include "shell/PupilExport.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ui {
class DbGrid;
} // namespace ui

// The export of the pupil lists of a level or a class into a spreadsheet or a word-processor
// file, opened afterwards with the program registered for its type.
class TEXEL1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TEXEL1(QWidget *parent = nullptr);

    // By name; by the average chosen in Trims; by terms 1 and 2; by the certificate average; by
    // the admission average; by name into the word-processor file.
    void SCSpeedButton1Click();
    void SCSpeedButton2Click();
    void SCSpeedButton3Click();
    void SCSpeedButton4Click();
    void SCSpeedButton5Click();
    void SCSpeedButton6Click();
    void SCSpeedButton10Click();

    // The level of DBGrid1's current row, or the class of DB2's.
    shell::pupilexport::Scope scope() const;

    QRadioButton *Niv = nullptr;
    QRadioButton *Classe = nullptr;
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DB2 = nullptr;
    QGroupBox *Trims = nullptr;
    QButtonGroup *TrimsItems = nullptr;
    QPushButton *SCSpeedButton1 = nullptr;
    QPushButton *SCSpeedButton2 = nullptr;
    QPushButton *SCSpeedButton3 = nullptr;
    QPushButton *SCSpeedButton4 = nullptr;
    QPushButton *SCSpeedButton5 = nullptr;
    QPushButton *SCSpeedButton6 = nullptr;
    QPushButton *SCSpeedButton10 = nullptr;

private:
    void exportList(shell::pupilexport::List list);
};
