#pragma once

#include "platform/report/Report.h"

#include <QImage>

class TData1;

namespace staff {

// The professional card "بطاقة مهنية", two cards across an A4 sheet, one per member of the
// staff list, with the member's photo and the director's stored signature. In this namespace:
// the general report's staff pages (structure/PR_Etat301.h) carry the same form name.
class TPR_Etat301 : public report::Report
{
public:
    explicit TPR_Etat301(TData1 &data);

private:
    TData1 &d;
};

// The member's picture: "\PHOTOS\PERSO\" + Photo1 under the base folder, else Photo2, else the
// main window's blank picture (an unreadable file counts as missing).
QImage memberPhoto(TData1 &data);

} // namespace staff
