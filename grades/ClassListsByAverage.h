#pragma once

// The class lists by admission average (first year) and by transfer average (last year's
// annual average, upper levels), printed on the grade-sheets form's class list.
namespace grades {

enum class ClassListAverage { Admission, Transfer };

// The whole menu command: Desactive, the list of every class of the levels concerned, its
// pupils' averages, previewed; the classes' filter cleared and the form released after.
// Last year's results are read from its year folder, else from the current year pair's.
void printClassListByAverage(ClassListAverage average);

} // namespace grades
