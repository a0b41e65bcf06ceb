#pragma once

#include <QString>

class QBoxLayout;
class QGroupBox;
class QRadioButton;
class QWidget;

namespace ui {
class DateEdit;
class DbGrid;
class Form;
} // namespace ui

// The controls both honours dialogs share: the level list, the term choice and the print date.
namespace grades::honours {

QRadioButton *radio(const char *name, const char *caption, QWidget *parent);
// "المستوى" over the data module's second level cursor.
ui::DbGrid *levelGrid(QWidget *parent);
// " الفصل " with "الأول", "الثاني", "الثالث"; the one of today's month checked.
QGroupBox *termGroup(QWidget *parent, QRadioButton *(&terms)[3]);
// The checked one of three term radios (1 to 3).
int checkedTerm(QRadioButton *const (&terms)[3]);
// "تاريخ الطباعة" and its date, today.
ui::DateEdit *printDate(QWidget *parent, QBoxLayout *layout);

} // namespace grades::honours
