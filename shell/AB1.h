#pragma once

#include "platform/ui/Form.h"

#include <QElapsedTimer>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DbRadioGroup;
class Gauge;
} // namespace ui

// The start dialog: installation kind, workstation record, the module and its user code, and
// on a correct code the opening of the database (Creat). The program runs only when it closes
// with OK.
class TAB1 : public ui::Form
{
    Q_OBJECT

public:
    explicit TAB1(QWidget *parent = nullptr);
    ~TAB1() override;

    // Opens the database: the data module, upgrades, every dataset behind the gauge, default
    // staff rows, the purge of old absences, the print date and the long-lived windows.
    void Creat();

    // The login (OK button).
    void BitBtn2Click();
    // Starts the daily-report program and ends this one.
    void BTN3Click();

    ui::DbRadioGroup *DBRadioGroup1 = nullptr;
    QLineEdit *edit1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BTN5 = nullptr;
    QPushButton *BTN3 = nullptr;
    ui::Gauge *ProgressBar1 = nullptr;
    QLabel *schoolName = nullptr;
    QLabel *schoolYear = nullptr;

    // The repair tools of the data folder (table rebuild, year-folder renaming), run before
    // the data module exists; set by the issue that builds them.
    std::function<void()> F11Action;
    std::function<void()> F12Action;

protected:
    void formShow() override;
    void formActivate() override;
    bool formKeyDown(QKeyEvent *event) override;
    void formClose(CloseAction &action) override;

private:
    // Reads the school record; a failure is shown and kept for the login.
    void openSchoolRecord();
    // Checks the database, then opens the school record. Throws db::Error.
    void readSchoolRecord();
    // The school record holds a row (its codes can be checked).
    bool schoolRecordRead() const;
    void showSchool();
    void step();
    void purgeOldAbsences();
    void seedStaff();
    void recreatePrintDate();
    void rehashPlainCode(const QString &fieldName, const QString &code);

    // Why the school record could not be read, when another workstation's write was not the
    // reason (an empty or damaged database).
    QString m_readError;
    // The database file failed its check: m_readError says so, and how to repair it.
    bool m_damaged = false;
    // Since the gauge was last painted.
    QElapsedTimer m_gaugePainted;
};

extern TAB1 *AB1;

