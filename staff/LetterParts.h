#pragma once

#include <QString>

class DocumentSheet;
class TData1;

namespace report {
class Band;
class Report;
} // namespace report

// The heading and closing of the staff letters.
namespace staff::letters {

// A letter on A4 portrait: r's page, then its band over the staff list, a page per member.
report::Band *page(report::Report &r, TData1 &data, const QString &title, qreal height);
// Republic, ministry, directorate and wilaya, the school, "الرقم :"; returns the next line.
qreal heading(DocumentSheet &s, TData1 &data, qreal width);
// "المــــديـــــر" and the addressee: "إلى السيد(ة) :" the member's names, his address; returns
// the next line.
qreal addressee(DocumentSheet &s, TData1 &data, qreal y, bool address);
// "بـــــ :" commune, "في :" print date, "المــديــــر" and the director, at y.
void closing(DocumentSheet &s, TData1 &data, qreal y);
// An absence's or lateness's field as text, dates "dd/MM/yyyy".
QString text(TData1 &data, const char *table, const char *field);

} // namespace staff::letters
