#pragma once

#include <QObject>

#include <functional>

class QChar;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ui {
class DbGrid;
class Form;
} // namespace ui

namespace pupils {

// The pupils of the current class as the pupil file and the grade sheets browse them (the data
// module's `eleves`): the order box, the code and name search boxes with the quick search of
// the whole school, the grid in its groups' colours, and the group views. The widgets are
// children of the form and its handlers run guarded there; the owner lays them out and keeps
// its own names for them.
class ClassPupils : public QObject
{
    Q_OBJECT

public:
    // Where the two windows differ.
    struct Options
    {
        // After a group view is chosen (the pupil file counts the pupils shown).
        std::function<void()> groupShown;
        // A NUL typed in the grid empties the name box instead of joining it (the pupil file).
        bool nulClearsName = false;
    };

    ClassPupils(ui::Form *form, Options options);

    // " ترتيب و بحث ": alphabetical (checked), by register number, by sex.
    QGroupBox *makeOrderBox(QWidget *parent);
    // The code and name boxes and the quick search button "بحث", under the given names.
    void makeSearchBoxes(QWidget *parent, const char *codeName, const char *nameName,
                         const char *buttonName);
    // The class's grid: drawn in its groups' colours, typing in it searches by name.
    void followGrid(ui::DbGrid *grid);
    // "كل القسم" (checked), "فوج (أ)", "فوج (ب)".
    QHBoxLayout *makeGroupViews(QWidget *parent);

    // The order of the radio checked of the three (1 to 3).
    void orderBy(int key);
    // The whole class (0) or one of its groups.
    void showGroup(int group);
    // The group view checked as the pupils' filter has it.
    void checkGroupShown();
    // The first pupil whose code or name begins with the box's text.
    void searchCode();
    void searchName();
    // Up/Down in a search box: the grid, next or previous pupil; true when taken.
    bool searchKeyDown(int key);
    // Navigation keys in the grid empty both boxes; never taken.
    bool gridKeyDown(int key);
    // A character typed in the grid joins the name box and the search follows.
    void gridKeyPress(QChar key);
    // Any pupil of the school, then his level, class and row.
    void quickSearch();
    // The quick pupil search: on OK the level, class and pupil grids move to the pupil chosen
    // (a failure leaves them where they were). Other windows of the class's pupils use it too.
    static void searchAndGoTo(QWidget *parent);

    QRadioButton *KEY1 = nullptr;
    QRadioButton *KEY2 = nullptr;
    QRadioButton *KEY3 = nullptr;
    QLineEdit *codeBox = nullptr;
    QLineEdit *nameBox = nullptr;
    QPushButton *searchButton = nullptr;
    ui::DbGrid *grid = nullptr;
    QRadioButton *G0 = nullptr;
    QRadioButton *G1 = nullptr;
    QRadioButton *G2 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void search(QLineEdit *box, const char *field);

    ui::Form *m_form;
    Options m_options;
};

} // namespace pupils
