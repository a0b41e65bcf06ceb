#pragma once

#include "shell/SchoolListWindow.h"

// The secondary schools of orientation: a read-only list edited one row at a time in a panel
// under it. A new school takes the number after the highest one given.
class TLycees1 : public shell::SchoolListWindow
{
    Q_OBJECT

public:
    explicit TLycees1(QWidget *parent = nullptr);
};
