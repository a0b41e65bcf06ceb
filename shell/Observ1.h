#pragma once

#include "shell/CodeTableWindow.h"

// The council remarks (101 marks an exempt pupil); a pending edit is stored on closing.
class TObserv1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TObserv1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
