#pragma once

#include "platform/ui/Form.h"

#include <functional>

class QPushButton;

namespace ui {
class DbGrid;
}

// A level and one of its classes, over the data module's levels and classes. The command
// binds "موافق (Entr)" to its print; the dialog stays open for the next one.
class TSC_Diag391 : public ui::Form
{
    Q_OBJECT

public:
    explicit TSC_Diag391(QWidget *parent = nullptr);

    // Binds the OK button to action (replacing the previous binding; empty: none).
    void setAction(std::function<void()> action);

    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    QMetaObject::Connection m_ok;
};
