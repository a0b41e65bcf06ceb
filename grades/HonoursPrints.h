#pragma once

#include <QDate>

class TSC_Etat191;

// The prints of the honours dialogs over the data module's levels (Divs2) and results sheets
// (Table1). Each gives the two cursors back their usual filter, order and link afterwards,
// also when it fails.
namespace grades::honours {

enum class Output { List, Certificates, Photographs };

// The pupils of the current level of Divs2 whose distinction code of term is code, in
// descending term average: a list (codes 1 to 7), a certificate each or a photograph sheet
// (codes 4 to 7). Divs2 comes back to the level it was on.
void printLevel(TSC_Etat191 &form, int code, int term, Output output);

// The best count pupils of the current level of Divs2 by term average, as a photograph sheet
// of rows of five.
void printBestPupils(TSC_Etat191 &form, int term, int count);

// The results statistics of term on a report form of its own: the distinctions and sanctions
// of each level counted into the work table, never into the levels' head counts.
void printStatistics(int term);

// The council date of a level's term from the options record (level 9 uses the fourth
// level's); empty for a level without one.
QString councilDate(int level, int term);

} // namespace grades::honours
