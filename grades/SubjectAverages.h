#pragma once

#include <QString>

#include <functional>

class TSC_Etat501;

namespace report {
class Report;
}

// The two prints of the averages dialogs over the data module's current class (classes): the
// averages-by-subject statement of a period and the annual averages against the certificate
// marks. Each restricts classes to its class while it prints and gives it back, filter and
// position, also when it fails.
namespace grades::averages {

// What is done with the page once it is ready: the print preview in the program.
using Show = std::function<void(report::Report &page)>;
void preview(report::Report &page);

// Period choice 0 to 3 (first, second, third term, year) of a month: October to December the
// first term, January to March the second, April to September the third.
int periodOfMonth(int month);
// The field suffix of a period choice: "1", "2", "3", "A".
QString suffix(int period);
// count ÷ records × 100 written "0.00%".
QString percent(int count, int records);

// The statement of the current class for a period, the pupils by code or by name.
void printStatement(TSC_Etat501 &form, int period, bool byCode, const Show &show = preview);
// The annual averages against the certificate marks of the current class.
void printComparison(TSC_Etat501 &form, bool byCode, const Show &show = preview);

} // namespace grades::averages
