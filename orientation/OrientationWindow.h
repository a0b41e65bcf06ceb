#pragma once

#include "platform/ui/Form.h"

#include <QList>

#include <initializer_list>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace db {
class Dataset;
} // namespace db

namespace ui {
class DbGrid;
struct GridColumn;
} // namespace ui

namespace orientation {

class PupilOrderSearch;

// What the two "توجيهات التلاميذ" windows over the fourth-year classes share: the level and
// class grids with the order box below them, the search group, the pupil grid of the class
// results that the searches move, F2 and the close button. Each window lays them out.
class OrientationWindow : public ui::Form
{
    Q_OBJECT

public:
    void RadioCodeClick();
    void RadioAlphaClick();
    // The code and name boxes move the pupil grid to the first pupil whose code or surname
    // begins with the text; Down and Up move the grid and give it the focus.
    void Edit1Change();
    void Edit2Change();
    bool EditKeyDown(int key);
    void SpeedButton2Click(); // alphabetical key
    void SpeedButton1Click(); // quick search (F2)

    // The order box and the searches, shared with the exam-marks window: the radios, the two
    // boxes, "ترتيب أبجدي" and "بحث" below are its widgets.
    PupilOrderSearch *Finder = nullptr;
    ui::DbGrid *DBGrid1 = nullptr; // level
    ui::DbGrid *DBGrid2 = nullptr; // classes
    ui::DbGrid *DBGrid3 = nullptr; // pupils
    QRadioButton *RadioCode = nullptr;
    QRadioButton *RadioAlpha = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *BtnClose = nullptr;

protected:
    OrientationWindow(const char *name, QWidget *parent);

    // The level grid over the class grid, the order box below; "بحث" offers the pupils of
    // searchLevels (a filter of the whole school).
    QVBoxLayout *makeClassColumn(const QString &searchLevels);
    // The same grids and searches, for a window that lays them out itself.
    void makeClassGrids(const QString &searchLevels);
    // The pupil grid over the class results, where Up and Down in a search box go.
    void makePupilGrid(const QList<ui::GridColumn> &columns);
    // The close button, Esc.
    void makeCloseButton();
    // F2 anywhere in the window: the quick search.
    void addQuickSearchKey();
};

// The menu commands' part, for the life of the scope: the fourth-year classes in Divs2, the
// class results under the class grid in code order with their grade lines under them, the
// datasets opened; the links go back at the end.
class FourthYearClasses
{
public:
    explicit FourthYearClasses(std::initializer_list<db::Dataset *> datasets);
    ~FourthYearClasses();
    FourthYearClasses(const FourthYearClasses &) = delete;
    FourthYearClasses &operator=(const FourthYearClasses &) = delete;

    // The window shown modally; a pick still pending when it closes is kept.
    static void showModal(ui::Form &window);
};

} // namespace orientation
