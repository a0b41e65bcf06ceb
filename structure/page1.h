#pragma once

#include "platform/report/Report.h"

// The general back page of the general report: the school, the title and the list of the
// documents with their number of pages, as of 15 November. A4 portrait or A3 landscape.
class Tpage1
{
public:
    explicit Tpage1(bool a3);

    // The count of the teachers' service row (and on A4 of the pedagogical distribution).
    void setServices(int count);
    void preview();

    // QuickRep4 on A4, QuickRep2 on A3.
    report::Report page;

    // The rows of the list, top to bottom.
    static const char *const rows[10];

private:
    bool m_a3;
};
