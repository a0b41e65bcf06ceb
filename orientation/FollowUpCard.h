#pragma once

#include <QString>

namespace db {
class Database;
} // namespace db

// What the follow-up and guidance card shows beside the figures: the wish ranks and the
// pupil's position in his first-wish stream, and the council's decision boxes.
namespace orientation::card {

struct Wish
{
    QString scienceRank; // beside "علوم و تكنولوجيا"
    QString lettersRank; // beside "آداب."
    QString stream;      // "أ" letters, "ع" sciences
    QString position;    // NumL or NumS
};

// First wish 11 (letters) or 12 (sciences); any other wish leaves everything blank.
Wish wish(int firstWish, const QString &lettersPosition, const QString &sciencesPosition);

struct Decision
{
    bool repeats = false;             // "يعيد (تعيد) السنة الرابعة متوسط"
    bool vocationalEducation = false; // "يوجه (توجه) إلى التعليم المهني"
    bool vocationalTraining = false;  // "يوجه (توجه) إلى التكوين المهني"
    bool finalShown = false;          // final stream and receiving school
    bool proposalsShown = false;      // counsellor's and class council's proposals
};

// Decision 1 shows the proposals, and the final stream and school when finalCard; 2 ticks the
// repeat box; 3 or more ticks the box of the final choice 13 or 14 and hides the rest. Without
// a decision yet (below 1) the proposals show and nothing is ticked.
Decision decision(int code, int finalChoice, bool finalCard);

} // namespace orientation::card
