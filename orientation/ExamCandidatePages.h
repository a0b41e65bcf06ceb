#pragma once

#include "orientation/ExamCandidates.h"

// The pages of the candidates' report forms, laid out for A4 and enlarged whole for A3, so
// that both sheets carry the same page.
namespace orientation::candidates::pages {

// The figures page: headings, the school block, the table of the labels Q1..Q12 (filled by
// Form::countFigures) and the signature.
void figuresPage(report::Report &page, Sheet sheet);
// The certified list: a line per row of juin, the heading and the head's certification on
// every page.
void certifiedList(report::Report &page, Sheet sheet, db::Dataset &juin);
// The list by languages, portrait 210 x 279 mm: a line per row of juin with the
// physical-education average of sport, the signature once after the last line.
void languageList(report::Report &page, db::Dataset &juin, db::Dataset &sport);

} // namespace orientation::candidates::pages
