#pragma once

#include "platform/report/Report.h"

namespace db {
class Query;
}

// The pages of the registers and of the list of 1 October, laid out on the report forms that
// hold them (TSC_Etat081 on A4 paper and the entry register on A3, TSC_Etat1081 on A3).
namespace pupils::registers {

// The pupils-present query of a form: its computed columns Class, DateNess, NomSys, OBS and
// NomResp (the guardian as printed: family name, two blanks and the father's first name when
// only that was recorded), the parameter dt set by the caller.
void setUpPresentQuery(db::Query &octobre);
// The departures query of the exit register, with Class, DateNess and NomSys.
void setUpDepartureQuery(db::Query &regSortie);

// "سجل الدخول", A3 landscape.
void layOutEntryRegister(report::Report &page, db::Query &octobre);
// "سجل الخروج", A4 portrait.
void layOutExitRegister(report::Report &page, db::Query &regSortie);
// The cover of the list, landscape on paper.
void layOutCover(report::Report &page, report::Paper paper);
// The list of the pupils present on 1 October, landscape on paper: on A4 the closing block
// stays at the foot of the last page, on A3 it follows the last line.
void layOutPresentList(report::Report &page, db::Query &octobre, report::Paper paper);

} // namespace pupils::registers
