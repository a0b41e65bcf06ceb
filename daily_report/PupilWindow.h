#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pupils {
class SearchBoxes;
} // namespace pupils

namespace ui {
class DbGrid;
} // namespace ui

class TRech1;

namespace daily_report {

// What the pupil absences and the certificates windows share: the levels and classes lists,
// the order choices, the pupil list with its code and name search, the quick search (F2), the
// certificate button and the close button. A window adds its own part to contentLayout().
class PupilWindow : public ui::Form
{
    Q_OBJECT

public:
    // Orders of the pupils of the class.
    enum Order { ByCode, ByRegister, ByName, BySex };

    explicit PupilWindow(QWidget *parent = nullptr);

    // The order choice clicked: the pupils ordered and the first column set for it.
    void orderBy(Order order);
    // Typing in the code or the name box.
    void Edit1Change();
    void Edit2Change();
    // Entering either box selects its order; leaving empties it.
    void Edit1Enter();
    void Edit2Enter();
    // Down and Up in a search box go on in the pupil list; true when taken.
    bool EditKeyDown(int key);
    // "بحث" or F2: the quick search, then the level, class and pupil found.
    void SpeedButton1Click();
    // "شهادة مدرسية": what the window was given (the certificate print), then it closes.
    void SCButton1Click();
    // The close button: a pending change of the absence or notice stored, then closed.
    void CloseClick();

    // The certificate print the button runs; the button is disabled without one.
    void setCertificatePrint(std::function<void()> print);

    // The code and name boxes and "بحث", shared with the optional-subject window.
    pupils::SearchBoxes *Boxes = nullptr;
    ui::DbGrid *DB1 = nullptr;    // levels
    ui::DbGrid *DB2 = nullptr;    // classes
    QRadioButton *Key1 = nullptr; // "رمز التلميذ"
    QRadioButton *Key2 = nullptr; // "رقم التسجيل"
    QRadioButton *Key3 = nullptr; // "أبجدي"
    QRadioButton *Key4 = nullptr; // "الجنس"
    ui::DbGrid *DBGrid1 = nullptr; // pupils
    QLineEdit *Edit1 = nullptr;   // code
    QLineEdit *Edit2 = nullptr;   // name
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SCButton1 = nullptr;
    QPushButton *Close = nullptr;

protected:
    // Where a window puts its own part, beside the pupil list.
    QBoxLayout *contentLayout() const { return m_content; }
    // Its share of the height beside the panel's 2 (none at first).
    void setContentStretch(int stretch);
    // Stores the absence or notice being changed.
    void storePending();

    bool formKeyDown(QKeyEvent *event) override;

private:
    QBoxLayout *m_layout = nullptr;
    QBoxLayout *m_content = nullptr;
    std::function<void()> m_certificatePrint;
};

// The quick search made at start, over the data module's all-pupils cursor.
extern TRech1 *Rech1;

} // namespace daily_report
