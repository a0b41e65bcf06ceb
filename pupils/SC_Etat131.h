#pragma once

#include "platform/report/Report.h"

// Lists of results records and of classes, over the data module's cursors as the caller
// leaves them. QuickRep2: for each level of Divs its results records Table1 (the caller makes
// it the detail of the level), titled by the label "Titre", counted per level and in all.
// QuickRep3: the class delegates of every class of `classes`. QuickRep4: the pupils of
// ElevesTous with their guardian and social-security number, titled by the label "tit".
class TSC_Etat131
{
public:
    TSC_Etat131();

    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildResults();
    void buildDelegates();
    void buildSocialSecurity();
};
