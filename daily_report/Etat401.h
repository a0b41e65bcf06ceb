#pragma once

#include "platform/report/Report.h"

namespace daily_report {

class TMain1;

// The day's four printed pages, A4 portrait: the daily report of the pedagogical service
// (QuickRep1), the absent pupils (QuickRep2), the state of the facilities (QuickRep3) and the
// boarding and half-board page (QuickRep4). They print the main window's last view, its
// boarding cells and the daily record as they are when printed. Made for one print.
class TEtat401
{
public:
    TEtat401();
    ~TEtat401();
    TEtat401(const TEtat401 &) = delete;
    TEtat401 &operator=(const TEtat401 &) = delete;

    // Each page filled from the main window, the daily record and the school record.
    void fillDaily(const TMain1 &main);
    void fillAbsentPupils();
    void fillFacilities();
    void fillBoarding(const TMain1 &main);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;

private:
    void buildDaily();
    void buildAbsentPupils();
    void buildFacilities();
    void buildBoarding();
};

// The print buttons' commands: the page filled and shown in its preview.
void printDailyPage();
void printAbsentPupils();
void printBoardingPage();
void printFacilities();

// The parts the pages share (Etat401.cpp).
namespace pages {
// Width of the body of an A4 portrait page with the pages' margins, in mm.
constexpr qreal BodyWidth = 194;
// The state's and ministry's lines, the province and the school, the title, the report's
// number and long date; returns the height used.
qreal addHeading(report::Band *band, const QString &title);
// "بـــــ :" the commune, "في :" the date, and the three signatures; returns the height used.
qreal addClosing(report::Band *band, qreal top);
// The school's and the daily record's texts into the labels the heading and closing hold.
void fillCommon(report::Report &page);
// A framed cell.
report::Label *cell(report::Band *band, const QString &name, const QRectF &geometry,
                    const QString &text = {}, qreal size = 9, bool bold = false);
} // namespace pages

} // namespace daily_report
