#pragma once

#include "shell/CodeTableWindow.h"

// The subjects' coefficients in the two common cores; a pending edit is stored on closing.
class TCoofOrio1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TCoofOrio1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
