#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QPushButton;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace staff {

// The staff file's promotions page "الترقيلت": the member's grades, their nomination and
// confirmation dates, and the twelve echelons with their dates. The date and help of echelons
// 1 to 10 are usable only while the echelon is ticked; 11 and 12 keep their dates always
// usable and have no help.
class PromotionsPage : public QWidget
{
    Q_OBJECT

public:
    explicit PromotionsPage(QWidget *parent = nullptr);

    // Enables each echelon's date and help by its box.
    void echelonsChanged();
    // "  حـــــــذف إطـــــــار  ": the current grade, after confirmation.
    void deleteGrade();

    ui::DbGrid *Grid = nullptr;
    std::array<QCheckBox *, 12> Ticks{};
    std::array<ui::DateEdit *, 12> Dates{};
    std::array<QPushButton *, 12> Helps{};
    QPushButton *DeleteGrade = nullptr;
};

// The career page "مجمل الخدمات": the member's periods of service entered in the grid, the
// member's record of services (normal or for exams), and the deletion of the current period
// after confirmation.
class CareerPage : public QWidget
{
    Q_OBJECT

public:
    explicit CareerPage(QWidget *parent = nullptr);

    void deletePeriod();

    ui::DbGrid *Grid = nullptr;
    QPushButton *Print = nullptr;
    QPushButton *PrintExams = nullptr;
    QPushButton *DeletePeriod = nullptr;
};

} // namespace staff
