#pragma once

#include <QObject>
#include <QString>

class QGridLayout;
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

    // Where the windows differ. The defaults are the exam-marks window's.
    struct Options
    {
        bool byName = true;        // the order checked at first
        bool codeFromFirst = true; // "رمز التلميذ" goes to the first pupil too
        // The pupils "بحث" offers (a filter of ElevesTous); empty: the whole school.
        QString searchLevels;
        // The orientation windows: "ترتيب أبجدي" in the search group beside the code box,
        // their own captions.
        bool keyInSearchBox = false;
        QString orderCaption = QStringLiteral(" ترتيب ");
        QString codeCaption = QStringLiteral("رمز التلميذ");
        // Object names of the code and name boxes.
        QString codeBoxName = QStringLiteral("Index4");
        QString nameBoxName = QStringLiteral("Index5");
    };

    // The orientation and optional-subject windows': by code at first without moving, the
    // key in the search group, "بحث" over the given levels.
    static Options orientationWindow(const QString &searchLevels);

    // The widgets are children of the form; handlers run guarded there.
    explicit PupilOrderSearch(ui::Form *form);
    PupilOrderSearch(ui::Form *form, const Options &options);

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
    // The search group's grid: code box on row 0, name box on row 1; the owner may add columns.
    QGridLayout *searchLayout = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void order(const char *fields);

    ui::Form *m_form;
    Options m_options;
};

} // namespace orientation
