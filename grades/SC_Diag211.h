#pragma once

#include "grades/SC_Diag201.h"
#include "grades/SC_Etat551.h"

// The averages dialog that prints the statement on A4.
class TSC_Diag211 : public TSC_Diag201
{
    Q_OBJECT

public:
    explicit TSC_Diag211(QWidget *parent = nullptr)
        : TSC_Diag201(std::make_unique<TSC_Etat551>(), parent)
    {}
};
