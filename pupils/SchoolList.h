#pragma once

#include "shell/SchoolListWindow.h"

#include <QVariant>

#include <optional>

class QLineEdit;

namespace pupils {

// A list of schools the pupils' records refer to. Opened from the menu it edits the list with
// its close button; opened as a picker, OK ends it and the caller reads the current school's
// number.
class SchoolList : public shell::SchoolListWindow
{
    Q_OBJECT

public:
    struct Design
    {
        const char *objectName;
        const char *caption;
        // The data module's dataset, its source and the table's name in the database.
        db::Table *schools;
        db::DataSource *source;
        const char *tableName;
        // A search box that follows the letters typed in the grid.
        bool search;
    };
    SchoolList(const Design &design, QWidget *parent);

    // Opened as a picker, on the school numbered num (the first one when none has it).
    void showPicker(const QVariant &num);
    // The picker's answer: the number of the school current in the list, empty when none.
    QVariant chosenNumber() const;

    // Typed in the grid: the character joins the search box and the list follows it.
    void DBGrid1KeyPress(QChar key);
    // Navigation keys empty the search box without searching.
    void DBGrid1KeyDown(int key);

    QLineEdit *Edit1 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The picker over the school numbered current: the chosen school's number, or nothing when
// cancelled.
template<typename Window>
std::optional<QVariant> pickSchool(const QVariant &current, QWidget *parent)
{
    Window picker(parent);
    picker.showPicker(current);
    if (picker.showModal() != ui::ModalResult::Ok)
        return std::nullopt;
    return picker.chosenNumber();
}

} // namespace pupils
