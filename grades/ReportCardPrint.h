#pragma once

#include "grades/ReportCard.h"

#include <QDate>

#include <functional>
#include <memory>

class QWidget;

namespace grades {

// The class council's date of a level (1 to 4) and term in the options record; none when the
// record has no date there, nor a field for that level (a departure with nothing archived yet
// has level 0).
QDate councilDate(int level, int term);

// The card a print chooses: the remarks card when remarks are written by hand or teachers
// sign, else the term card in terms 1 and 2 and the annual card in term 3.
std::unique_ptr<ReportCard> makeReportCard(int term, bool remarksByHand, bool signatures,
                                           const CardSources &sources = cardSources());

// "طباعة F12" of the grade sheets for the term checked there: the print dialog with the
// council date of the pupil's level and term, then the cards of the current pupil or of his
// class (ranks hidden when sansRangs is 1), previewed; the pupils filter, the pupil and the
// class are given back, and the print date goes back to today.
void printReportCards(int term, int sansRangs, QWidget *parent,
                      const std::function<void(int done, int total)> &progress = {});

} // namespace grades
