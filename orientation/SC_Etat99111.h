#pragma once

#include "orientation/ExamCandidates.h"

// The A3 twin of the candidates' form: the figures page QuickRep4 and the certified list
// QuickRep6 on A3 landscape, the A4 pages enlarged.
class TSC_Etat99111 : public orientation::candidates::Form
{
public:
    TSC_Etat99111();
};
