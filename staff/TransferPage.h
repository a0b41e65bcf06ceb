#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace ui {
class DbEdit;
}

namespace staff {

// The staff file's transfer page "الحركة": the member's diplomas, distinctions and sanctions
// as entered, the points the data module computes from them and the movement scale, the total
// and whether he may take part. The wishes are open only to a member who may.
class TransferPage : public QWidget
{
    Q_OBJECT

public:
    explicit TransferPage(QWidget *parent = nullptr);

    // Shows the indicator of the eligibility text and enables the wishes by it.
    void eligibilityChanged();
    // "تحضير": the movement scale.
    void scaleClick();
    // "رغبات الموظف": the member's wished schools.
    void wishesClick();

    ui::DbEdit *Eligibility = nullptr; // BoujVal
    ui::DbEdit *Total = nullptr;
    QLabel *Go = nullptr;
    QLabel *Stop = nullptr;
    QPushButton *Scale = nullptr;
    QPushButton *Wishes = nullptr;
    QPushButton *WishCard = nullptr; // "   بطاقة الرغبة     "
    QPushButton *Participation = nullptr; // "إستمارة المشاركة"
};

} // namespace staff
