#pragma once

#include <QObject>

#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace db {
class Table;
} // namespace db

namespace ui {
class Form;
} // namespace ui

namespace pupils {

// The code and name boxes over the pupils of a class, as the optional-subject window and the
// daily report's pupil windows have them: typing moves to the first pupil whose code or
// surname begins with the text; entering a box checks its order's radio and orders the class
// by it; leaving empties it; Down and Up go on in the pupil grid and give it the focus. The
// widgets are children of parent and their handlers run guarded in the form; the owner lays
// them out and connects "بحث", the quick search being its own.
class SearchBoxes : public QObject
{
    Q_OBJECT

public:
    SearchBoxes(ui::Form *form, QWidget *parent, db::Table &pupils);

    void enterCode(); // selects the code order
    void enterName(); // selects the alphabetical order
    void searchCode();
    void searchName();
    // Down and Up: the grid, next or previous pupil; true when taken.
    bool keyDown(int key);

    // Set by the owner: the radios entering a box checks, where Down and Up send the focus.
    QRadioButton *codeOrder = nullptr;
    QRadioButton *nameOrder = nullptr;
    QWidget *grid = nullptr;

    QLineEdit *Edit1 = nullptr; // code
    QLineEdit *Edit2 = nullptr; // name
    QPushButton *SpeedButton1 = nullptr;
    QLabel *codeCaption = nullptr;
    QLabel *nameCaption = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(QLineEdit *box, const char *field);

    ui::Form *m_form;
    db::Table &m_pupils;
};

// The pupil choosers' "  بحث  ": the code box Edit1 after "رمز التلميذ", the name box Edit2
// after "أبجدي", and "بحث" (Index6) beside both. Typing in a box and "بحث" run the given
// handlers, guarded in the form; the form filters the boxes' other events.
struct SearchGroup
{
    QGroupBox *box = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *Index6 = nullptr;
};
SearchGroup makeSearchGroup(ui::Form *form, const std::function<void()> &codeTyped,
                            const std::function<void()> &nameTyped,
                            const std::function<void()> &search);

} // namespace pupils
