#pragma once

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QVariant;

namespace ui {
class Form;
} // namespace ui

namespace pupils {

// The hidden panel of the optional-subject windows that gives one subject to many pupils at
// once: "تعيين المادة التالية كمادة إختيارية" over the pupils it is for, the radios
// "التربية التشكيلية" (checked), "التربية الموسيقية" and "معفي", and "تطبيق" and "إلغاء". The
// widgets are children of Panel1; the window that holds the panel lays them out and connects
// the buttons.
class SubjectPanel
{
public:
    // The subject checked: 80 plastic arts, 90 music, empty for exempt.
    QVariant subject() const;

    QGroupBox *Panel1 = nullptr;
    QLabel *firstLine = nullptr;
    QLabel *secondLine = nullptr;
    QRadioButton *R1 = nullptr;
    QRadioButton *R2 = nullptr;
    QRadioButton *R3 = nullptr;
    QPushButton *BtnApply = nullptr;
    QPushButton *BtnHide = nullptr;

protected:
    // forWhom: the second line, the pupils the panel sets. Hidden at first.
    void makeSubjectPanel(ui::Form *form, const char *forWhom);
};

} // namespace pupils
