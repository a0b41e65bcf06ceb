#pragma once

#include "platform/report/Report.h"

// The application of the official timetables (one row per subject of the subject list, with
// the classes of each level) and the teaching of living languages (the languages table under
// each cycle, current year and next year's estimates). A3 landscape or A4.
class TPR_Etat271
{
public:
    explicit TPR_Etat271(bool a3);

    // Fills the class counts of the levels (AM1 … AM4, TAM, TG) from Divs.
    void countClasses();

    // The official timetables: QuickRep3 on A3, QuickRep2 on A4.
    report::Report timetables;
    // The languages: QuickRep1 on A3, QuickRep3 on A4 (the current year); on A4 the
    // estimates follow on their own page.
    report::Report languages;
    report::Report estimates;
    report::CompositeReport languagesDocument;

    // The printed language slots and their captions.
    static const int languageSlots[4];
    static const char *const slotCaptions[4];

private:
    void buildTimetables(bool a3);
    void buildLanguages(bool a3);
    bool m_a3;
};
