#pragma once

#include "platform/ui/Form.h"

#include <QString>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace db {
class DataSource;
class Table;
} // namespace db

namespace ui {
class DbGrid;
} // namespace ui

namespace shell {

// A list of schools kept in a table of the data module (code Num, name Label; record 0 stays
// empty): read-only in its grid, edited one school at a time in a panel under it. A new school
// takes the number after the highest one given. Opened from the menu it shows its close
// button; as a picker, OK and Cancel.
class SchoolListWindow : public ui::Form
{
    Q_OBJECT

public:
    // Opened from the menu: the close button, no OK and Cancel.
    void showCloseOnly();

    void BtnNewClick();
    void BtnEditClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnDelClick();
    void BtnCloseClick();
    // OK closes the picker; the caller reads the current school.
    void BtnConfClick() {}

    ui::DbGrid *DBGrid1 = nullptr;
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
    // The data module's dataset, its source and the table's name in the school.
    SchoolListWindow(const char *objectName, const char *caption, db::Table *schools,
                     db::DataSource *source, const char *tableName, QWidget *parent);

    // The grid with its buttons, the rule for the list's users and the hidden edit panel,
    // added to layout.
    void addList(QVBoxLayout *layout);
    void formClose(CloseAction &action) override;

    db::Table &m_schools;
    db::DataSource *m_source;

private:
    void editing(bool on);

    QString m_tableName;
};

} // namespace shell
