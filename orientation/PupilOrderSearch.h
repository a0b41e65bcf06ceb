#pragma once

#include <QObject>

class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class Form;
} // namespace ui

namespace orientation {

// The order box (by code or by name, with the alphabetical key) and the search group (code and
// name boxes searching the class, "بحث"/F2 the whole school) that the fourth-year pupil
// windows share over the class results `Table1`. The owner lays the two boxes out.
class PupilOrderSearch : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *CodeOrder = "Niv;Numclass;Mat";
    static constexpr const char *NameOrder = "Niv;Numclass;nom";

    // The widgets are children of the form; handlers run guarded there.
    explicit PupilOrderSearch(ui::Form *form);

    void orderByCode();            // "رمز التلميذ": first pupil by code
    void orderByName();            // "أبجدي": first pupil by name
    void rebuildAlphabeticalKey(); // "ترتيب أبجدي"
    void searchCode();             // the code box typed: the first code starting with it
    void searchName();             // the name box typed: the first name starting with it
    void quickSearch();            // "بحث"/F2: any pupil of the school, then his class and row
    // Up/Down in a search box move the pupil and hand the focus on; true when taken.
    bool searchKeyDown(int key);
    // F2 for the form's key preview (it sees the key before the grids); true when taken.
    bool formKeyDown(QKeyEvent *event);

    // Where Up/Down in a search box send the focus.
    QWidget *focusAfterMove = nullptr;

    QGroupBox *orderBox = nullptr;
    QRadioButton *RadioCode = nullptr;
    QRadioButton *RadioAlpha = nullptr;
    QPushButton *SpeedButton2 = nullptr; // alphabetical key
    QGroupBox *searchBox = nullptr;
    QLineEdit *Index4 = nullptr; // code
    QLineEdit *Index5 = nullptr; // name
    QPushButton *SpeedButton1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void order(const char *fields);

    ui::Form *m_form;
};

} // namespace orientation
