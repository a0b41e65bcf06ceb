#pragma once

#include "shell/CodeTableWindow.h"

// The orientation streams; a pending edit is stored on closing.
class TOriont1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TOriont1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
