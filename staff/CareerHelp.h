#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The promotion help and the administrative-mark help, over values.
namespace staff {

// One waiting time of the promotions scale.
struct Wait
{
    int years = 0;
    int months = 0;
};

// The base date moved on by the wait. Months past December carry into the year; a day the
// target month lacks (31 into a 30-day month, 29 to 31 into February) becomes its last day,
// the earliest date the member has served the whole wait.
QDate promotionDate(const QDate &base, const Wait &wait);

// The shortest, middle and longest dates of one scale row; invalid when the base is.
struct PromotionDates
{
    QDate earliest;
    QDate middle;
    QDate latest;
};
PromotionDates promotionDates(const QDate &base, const Wait &min, const Wait &mid,
                              const Wait &max);

// The echelon as the help window labels it: two digits, "01" to "10".
QString echelonLabel(int echelon);

// The five bands of the administrative-mark scale, lowest first, and their names.
enum MarkBand { BelowAverage, Average, Good, VeryGood, Excellent, MarkBandCount };
QString markBandName(int band);
// Field names of a band's limits in the marking scale ("Apass_De", "Apass_A", …).
QString markBandFrom(int band);
QString markBandTo(int band);

// What the mark help writes into the member's record.
struct MarkChoice
{
    double mark = 0;
    QString remark;
};

// The mark help's memory: entering a band's box chooses that box's mark and the band's name;
// leaving it keeps the choice, so OK takes the last box the user was in.
class MarkChooser
{
public:
    void enter(int band, double mark);
    std::optional<MarkChoice> choice() const { return m_choice; }

private:
    std::optional<MarkChoice> m_choice;
};

} // namespace staff
