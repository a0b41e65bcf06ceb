#pragma once

#include "platform/ui/Form.h"

#include <QList>

#include <functional>

class QPushButton;

namespace db {
class DataSource;
} // namespace db

namespace ui {
class DbGrid;
struct GridColumn;
} // namespace ui

namespace shell {

// What the two weekly-timetable print windows share: a list and the list that follows it side
// by side, the buttons that print the sheet of the row chosen and of all of them, and
// "غلق (Esc)". Closing the window, or releasing it, undoes the links it made.
class TimetableWindow : public ui::Form
{
    Q_OBJECT

public:
    void sortieClick();

    QPushButton *SCButton2 = nullptr; // one sheet
    QPushButton *SCButton3 = nullptr; // every sheet
    QPushButton *SCButton1 = nullptr; // close

protected:
    TimetableWindow(const char *name, const char *title, QWidget *parent);

    // A read-only list of whole rows.
    ui::DbGrid *listGrid(db::DataSource *source, const QList<ui::GridColumn> &columns,
                         const char *name);
    // The lists side by side, the second taking the width, and the buttons beside them.
    void layOut(ui::DbGrid *first, ui::DbGrid *second, const char *oneCaption,
                const char *allCaption, const std::function<void()> &one,
                const std::function<void()> &all);
    // Undoes the links the window made, once. The window's destructor calls it too.
    virtual void restoreLinks() = 0;

    void formClose(CloseAction &action) override;
};

} // namespace shell
