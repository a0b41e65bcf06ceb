#pragma once

#include "platform/ui/Form.h"

#include <QVariant>

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace db {
class DataSource;
class Table;
} // namespace db

namespace ui {
class DbGrid;
} // namespace ui

namespace pupils {

// A list of schools kept in a table of the data module (code Num, name Label; record 0 stays
// empty). Opened from the menu it edits the list with its close button; opened as a picker,
// OK ends it and the caller reads the current school's number.
class SchoolList : public ui::Form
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

    // Opened from the menu: the close button, no OK and Cancel.
    void showCloseOnly();
    // Opened as a picker, on the school numbered num (the first one when none has it).
    void showPicker(const QVariant &num);
    // The picker's answer: the number of the school current in the list, empty when none.
    QVariant chosenNumber() const;

    void BtnNewClick();
    void BtnEditClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnDelClick();
    void BtnCloseClick();
    // Typed in the grid: the character joins the search box and the list follows it.
    void DBGrid1KeyPress(QChar key);
    // Navigation keys empty the search box without searching.
    void DBGrid1KeyDown(int key);

    ui::DbGrid *DBGrid1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BtnNew = nullptr;
    QPushButton *BtnEdit = nullptr;
    QPushButton *BtnDel = nullptr;
    QPushButton *BtnClose = nullptr;
    QPushButton *BtnConf = nullptr;
    QPushButton *BtnAnnul = nullptr;
    QWidget *PanelEdit = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

protected:
    void formClose(CloseAction &action) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void editing(bool on);

    db::Table &m_schools;
    db::DataSource *m_source;
    QString m_tableName;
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
