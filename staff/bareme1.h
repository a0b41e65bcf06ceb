#pragma once

#include "shell/CodeTableWindow.h"

// The promotions scale "جــــدول الترقيـــــــات": the waiting times of each echelon, read
// only; closing stores any pending edit. The scale stays open for the promotion help.
class Tbareme1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit Tbareme1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
