#pragma once

#include "shell/CodeTableWindow.h"

// The provinces: the close button stores the current row.
class TWilayas1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TWilayas1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
