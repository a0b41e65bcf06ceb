/*
 * Maps the first wish and the council's decision code to the texts and boxes of the card, starting
 * from a blank result and setting only what the code calls for.
 */
#include "orientation/FollowUpCard.h"

namespace orientation::card {

Wish wish(int firstWish, const QString &lettersPosition, const QString &sciencesPosition)
{
    Wish out;
    if (firstWish == 11) {
        out.scienceRank = QStringLiteral("2");
        out.lettersRank = QStringLiteral("1");
        out.stream = QString::fromUtf8("أ");
        out.position = lettersPosition;
    } else if (firstWish == 12) {
        out.scienceRank = QStringLiteral("1");
        out.lettersRank = QStringLiteral("2");
        out.stream = QString::fromUtf8("ع");
        out.position = sciencesPosition;
    }
    return out;
}

Decision decision(int code, int finalChoice, bool finalCard)
{
    Decision out;
    if (code == 1) {
        out.finalShown = finalCard;
        out.proposalsShown = true;
    } else if (code == 2) {
        out.repeats = true;
    } else if (code >= 3) {
        // Another final choice, such as 11, ticks neither box. finalShown and proposalsShown keep
        // their initial false, which hides the rest.
        out.vocationalEducation = finalChoice == 13;
        out.vocationalTraining = finalChoice == 14;
    } else {
        out.proposalsShown = true;
    }
    return out;
}

} // namespace orientation::card
