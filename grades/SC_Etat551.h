#pragma once

#include "grades/SC_Etat501.h"

// The averages-by-subject statement on A4 landscape (no rank for physical education, no class
// rank); its certificate comparison is the A3 page of TSC_Etat501.
class TSC_Etat551 : public TSC_Etat501
{
public:
    TSC_Etat551()
        : TSC_Etat501(Size::A4)
    {}
};
