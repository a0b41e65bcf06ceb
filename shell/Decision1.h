#pragma once

#include "shell/CodeTableWindow.h"

// The council decisions, shown only: other parts test their codes.
class TDecision1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TDecision1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
