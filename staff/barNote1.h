#pragma once

#include "shell/CodeTableWindow.h"

// The administrative-mark scale "جــــدول التنقيـــــــــــط": for each echelon the limits
// of the five bands, read only; closing stores any pending edit. The scale stays open for the
// mark help.
class TbarNote1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TbarNote1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
