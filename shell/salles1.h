#pragma once

#include "shell/CodeTableWindow.h"

// The rooms, their kind, area and capacity; a pending edit is stored on closing.
class Tsalles1 : public CodeTableWindow
{
    Q_OBJECT

public:
    explicit Tsalles1(QWidget *parent = nullptr);

protected:
    void formClose(CloseAction &action) override;
};
