#pragma once

#include "platform/ui/Form.h"

#include <initializer_list>
#include <utility>

class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;
class TSC_Etat191;

namespace ui {
class DateEdit;
class DbGrid;
} // namespace ui

namespace grades {

// What the two honours dialogs share over the report form their command made: the level list
// first in the window, the distinctions group, the term choice and the print date. Closing
// clears the filters of the level's results.
class HonoursDialog : public ui::Form
{
    Q_OBJECT

public:
    // The chosen term (1 to 3).
    int term() const;

    ui::DbGrid *DB1 = nullptr;
    QRadioButton *Trim1 = nullptr;
    QRadioButton *Trim2 = nullptr;
    QRadioButton *Trim3 = nullptr;
    ui::DateEdit *DateTimePicker1 = nullptr;

protected:
    HonoursDialog(const char *name, const char *title, TSC_Etat191 *form, QWidget *parent);

    // "  الإجازات  " with a radio a distinction, named Radio1, Radio2, … in order.
    QGroupBox *distinctionGroup(std::initializer_list<std::pair<QRadioButton **, const char *>>
                                    radios);
    // " الفصل " and "تاريخ الطباعة" below the choices.
    void addTermAndDate(QVBoxLayout *choices);

    void formClose(CloseAction &action) override;

    QHBoxLayout *m_layout;
    TSC_Etat191 *m_form;
};

} // namespace grades
