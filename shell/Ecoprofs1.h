#pragma once

#include "shell/CodeTableWindow.h"

// The pupil counts of the primary schools of the catchment area: groups per cycle, and groups,
// girls and boys per year of the current school; the pupil totals are calculated.
class TEcoprofs1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit TEcoprofs1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
