#pragma once

class QGroupBox;
class QRadioButton;
class QWidget;

namespace db {
class DataSource;
}

namespace ui {
class DbEdit;
class DbGrid;
} // namespace ui

// Controls the averages and evaluation dialogs share.
namespace grades::statistics {

// " الفصل " with "الأول", "الثاني", "الثالث", "المعدل العام" (Periode1 … Periode4); the period of
// today's month checked (October to December the first, January to March the second, April
// to September the third).
QGroupBox *periodGroup(QWidget *parent, QRadioButton *(&periods)[4]);
// The checked period, 0 to 3.
int checkedPeriod(QRadioButton *const (&periods)[4]);

// A read-only one-column list of a data source (a level or class list).
ui::DbGrid *listGrid(const char *name, db::DataSource *source, const char *field,
                     const char *title, QWidget *parent);

// " مجال إحصاء المعدلات ": "00" … "<" Min ">=<" Medium ">=<" Max ">" … "20.00", the three
// edits bound to the options record.
QGroupBox *thresholdsGroup(QWidget *parent, ui::DbEdit *(&edits)[3]);

} // namespace grades::statistics
