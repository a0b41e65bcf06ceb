#pragma once

class QString;

namespace db {
class Database;
class Dataset;
class Table;
} // namespace db

namespace orientation {

// The fourth-year lists of the exam's optional and practical tests, each printed boys first,
// then girls, through the work table "EPS" (TSC_Etat141.QuickRep5).
enum class OptionList {
    PhysicalEducation, // disponseClick: every fourth-year pupil not exempt
    PlasticArts,       // N6Click: optional subject 80
    Music,             // N7Click: optional subject 90
    Amazigh,           // MenuItem74Click: every fourth-year pupil when the language is taught
};
void printOptionList(OptionList list);

// "قائمة التلاميذ  المعفيين من التربية البدنية" (N114Click): the exempt fourth-year pupils by
// class, boys and girls together, with the reason.
void printExemptFromPhysicalEducation();

// "قائمة التلاميذ حسب المادة الإختيارية" (N85Click): TSC_Etat121.QuickRep2 four times, plastic
// arts boys and girls, then music boys and girls.
void printByOptionalSubject();

namespace optionlists {

// The work table lives in the workstation's own work.db, never in the shared data folder:
// two workstations printing at once would otherwise empty and fill one table.
QString workTable();
// Makes "EPS" anew in work (a table of that name there replaced).
void recreateWorkTable(db::Database &work);
// One line of eps per row of source, from its first and in its order, with Num := part
// (1 boys, 2 girls), in one transaction; returns the number of lines.
int appendLines(db::Table &eps, db::Dataset &source, int part);
// One part of a list written into eps, open over the table recreateWorkTable made: for the
// girls' part (2) the boys' lines emptied first; source filtered on the part's condition and
// opened when closed; returns the number of lines.
int fillPart(db::Table &eps, db::Dataset &source, OptionList list, int part, bool taught = true);
// The filter of a list's part (1 boys, 2 girls). For the Amazigh language taught says whether
// the subject 120 has a fourth-year coefficient.
QString partFilter(OptionList list, int part, bool taught = true);
// Whether the Amazigh language (120) is taught in the fourth year: the level-4 coefficient of
// the data module's subject is above 0.
bool amazighTaught();

} // namespace optionlists

} // namespace orientation
