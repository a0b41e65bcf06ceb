#pragma once

#include "shell/CodeTableWindow.h"

// The member's wished schools "إختيارات", two wishes a row, entered in the grid. Not modal;
// closing stores the row being edited and releases the window.
class Tchoix1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit Tchoix1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
