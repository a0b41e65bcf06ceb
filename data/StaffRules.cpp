/*
 * Computes the service periods, transfer points and absence days of staff, along with the fixed
 * wordings stored with them. transferScore brings most of it together: it measures service with
 * periodLength, turns whole years into points and adds family, diploma and note points. Nothing is
 * kept between calls, and the current date is passed in by the caller. The wordings are compared
 * as exact text, so a changed literal no longer matches values already stored.
 */
#include "data/StaffRules.h"

namespace data {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The date an empty date field reads as in the monthly tables.
const QDate earliestDate(1899, 12, 30);

} // namespace

int monthBefore(int endMonth)
{
    // Entry 0 is December, the month before January. February counts 28 days in leap years too,
    // and a month outside 1 to 12 gives 30.
    static const int lengths[12] = {31, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
    return (endMonth >= 1 && endMonth <= 12) ? lengths[endMonth - 1] : 30;
}

// Counts both end days and expects start not to be after end. From 15 January 2020 to 10 March
// 2023, the day borrows February: 28 + 10 - 15 + 1 = 24 days, 1 month, 3 years.
Period periodLength(const QDate &start, const QDate &end, DayCarry carry)
{
    const int y0 = start.year(), m0 = start.month(), d0 = start.day();
    const int y1 = end.year(), m1 = end.month(), d1 = end.day();
    const int c = monthBefore(m1);
    Period p;
    if (d1 >= d0) {
        p.days = d1 - d0 + 1;
        if (m1 >= m0) {
            p.months = m1 - m0;
            p.years = y1 - y0;
        } else {
            p.months = m1 - m0 + 12;
            p.years = y1 - y0 - 1;
        }
    } else {
        // Borrow the month before the end month.
        p.days = c + d1 - d0 + 1;
        // Strictly greater, because the borrowed month uses one up: with equal months the full
        // year is not reached yet.
        if (m1 > m0) {
            p.months = m1 - m0 - 1;
            p.years = y1 - y0;
        } else {
            p.months = m1 - m0 + 11;
            p.years = y1 - y0 - 1;
        }
    }
    // Counting both ends can fill a month. From 1 January to 31 December the 31 days exceed
    // November's 30, so the 11 months become 12, then 1 year; KeepRest leaves 1 day and Drop
    // leaves 0.
    if (p.days >= c) {
        p.months += 1;
        p.days = carry == DayCarry::KeepRest ? p.days - c : 0;
    }
    if (p.months >= 12) {
        p.years += 1;
        p.months -= 12;
    }
    return p;
}

Period sumPeriods(const Period &first, const Period &second)
{
    Period t{first.years + second.years, first.months + second.months,
             first.days + second.days};
    // Months are taken as 30 days here. Days carry before months, since they may complete a year:
    // 1 y 7 m 20 d plus 2 y 6 m 15 d gives 4 y 2 m 5 d.
    if (t.days > 29) {
        t.days -= 30;
        t.months += 1;
    }
    if (t.months > 11) {
        t.months -= 12;
        t.years += 1;
    }
    return t;
}

QString staffPhotoName(int nature, qint64 mat, bool upperCaseExtension)
{
    return (nature == 1 ? s("E") : s("P")) + QString::number(mat)
           + (upperCaseExtension ? s(".JPG") : s(".Jpg"));
}

QString staffBirthDateText(const QString &ness, const QDate &birthDate,
                           const std::optional<int> &birthYear)
{
    // Unlike the pupil's text, a "D" record without a valid date falls back to the year.
    if (ness == QLatin1String("D") && birthDate.isValid())
        return birthDate.toString(QStringLiteral("yyyy/MM/dd"));
    return birthYear ? QString::number(*birthYear) : QString();
}

QString staffName(const QString &nom, const QString &prenom, const QString &separator)
{
    return nom + separator + prenom;
}

QString staffShortName(const QString &nom, const QString &prenom)
{
    return nom + QLatin1Char(' ') + prenom.left(1);
}

std::optional<Echelon> currentEchelon(const std::array<bool, 10> &flags,
                                      const std::array<QDate, 10> &dates)
{
    static const char *const words[10] = {"الأولى",  "الثانية", "الثالثة", "الرابعة",
                                          "الخامسة", "السادسة", "السابعة", "الثامنة",
                                          "التاسعة", "العاشرة"};
    // Scans from the tenth down, so the highest flag set wins even if lower ones are missing.
    for (int k = 9; k >= 0; --k) {
        if (flags[size_t(k)])
            return Echelon{s(words[k]), dates[size_t(k)]};
    }
    return std::nullopt;
}

FamilyStatus familyStatus(const QString &sf, int children, const TransferScale &scale)
{
    const bool with = children > 0;
    if (sf == s("أعزب/ة"))
        return {sf, 0.0};
    if (sf == s("متزوج/ة")) {
        return with ? FamilyStatus{s("متزوج/ة و له/ها أولاد"), scale.marAvec}
                    : FamilyStatus{s("متزوج/ة و ليس له/ها أولاد"), scale.marSans};
    }
    if (sf == s("مطلق/ة")) {
        return with ? FamilyStatus{s("مطلق/ة و له/ها أولاد"), scale.divAvec}
                    : FamilyStatus{s("مطلق/ة و ليس له/ها أولاد"), 0.0};
    }
    if (sf == s("أرمل/ة")) {
        // Widowed staff with children take the same scale value as divorced staff with children.
        return with ? FamilyStatus{s("أرمل/ة و له/ها أولاد"), scale.divAvec}
                    : FamilyStatus{s("أرمل/ة و ليس له/ها أولاد"), 0.0};
    }
    return {};
}

double stabilityPoints(int wholeYears, const TransferScale &scale)
{
    // The third year is the first to count: 3 years give one primStab, 5 years give three.
    return wholeYears >= 3 ? scale.primStab * (wholeYears - 2) : 0.0;
}

QString transferEligibility(const QString &position1, int wholeYears,
                            const std::optional<int> &tposentre)
{
    if (position1 != s("مرسم"))
        return s("لا يمكنه المشاركة لأنه غير مرسم");
    if (wholeYears >= 3)
        return s("يمكنه المشاركة");
    // Reached only with under 3 years in the post. An empty tposentre does not equal 1, so it
    // falls through to the accepting text.
    if (tposentre == 1)
        return s("لا يمكنه المشاركة لأن الأقدمية غير كافية");
    return s("يمكنه المشاركة");
}

std::optional<double> staffNote(double evalNote, double noteAdm, double noteIns)
{
    // Notes of 15 and 17 with a noteIns of 2 give 16 + 6 = 22. If the first two add up to 0 there
    // is no note, whatever noteIns is.
    if (evalNote + noteAdm > 0)
        return (evalNote + noteAdm) / 2 + 3 * noteIns;
    return std::nullopt;
}

TransferScore transferScore(const TransferRecord &r, const TransferScale &scale,
                            const QDate &today)
{
    TransferScore t;
    double sum = 0;
    for (size_t k = 0; k < 9; ++k) {
        t.pdip[k] = r.dip[k] ? scale.dip[k] : 0.0;
        sum += t.pdip[k];
    }
    t.ptitre = r.titre ? scale.ptitre : 0.0;
    t.pdroit = r.droit ? scale.pdroit : 0.0;
    t.pcadeau = r.cadeau ? scale.pcadeau : 0.0;
    t.family = familyStatus(r.sf, r.children, scale);

    // A missing date makes its period start and end on the same day, which is 0 years and so no
    // points.
    const QDate office = r.doff.isValid() ? r.doff : today;
    t.first = periodLength(office, today, DayCarry::KeepRest);
    const QDate previous = r.dpos.isValid() ? r.dpos : office;
    t.second = periodLength(previous, office, DayCarry::Drop);
    // The total does not enter the score, which weighs the whole years of the two periods
    // separately.
    t.total = sumPeriods(t.first, t.second);
    t.ansPA = scale.ansPA * t.first.years;
    t.ansPP = scale.ansPP * t.second.years;

    const QDate post = r.dposentr.isValid() ? r.dposentr : today;
    t.stableYears = periodLength(post, today, DayCarry::KeepRest).years;
    t.primStab = stabilityPoints(t.stableYears, scale);
    t.eligibility = transferEligibility(r.position1, t.stableYears, r.tposentre);
    t.note = staffNote(r.evalNote, r.noteAdm, r.noteIns);

    // The seniority bonus (AnsPrim) is not computed and counts 0.
    t.score = sum + t.ansPA + t.ansPP + t.primStab + t.note.value_or(0)
              + t.family.points.value_or(0) - r.punis[0] - r.punis[1] - r.punis[2] + t.pdroit
              + t.ptitre + t.pcadeau;
    return t;
}

std::optional<int> staffAbsenceDays(const QDate &start, const QDate &end, const QDate &today)
{
    if (!start.isValid())
        return std::nullopt;
    return int(start.daysTo(end.isValid() ? end : today)) + 1;
}

int monthlyAbsenceDays(const QDate &start, const QDate &end)
{
    // An absence with a start but no end counts 0 here, as its end reads as 1899, whereas
    // staffAbsenceDays runs it to today.
    const QDate from = start.isValid() ? start : earliestDate;
    const QDate to = end.isValid() ? end : earliestDate;
    return to >= from ? int(from.daysTo(to)) + 1 : 0;
}

QString justified()
{
    return s("مبرر");
}

QString unjustified()
{
    return s("غير مبرر");
}

QString fullPay()
{
    return s("بكامل الراتب");
}

QString withoutPay()
{
    return s("بدون راتب");
}

QString payDecision(const QString &justif)
{
    // Any other text, an empty one included, means without pay.
    return justif == justified() ? fullPay() : withoutPay();
}

QString longAbsenceDecision()
{
    return withoutPay();
}

QString defaultAbsenceType()
{
    return s("خاصة");
}

QString minutesUnit()
{
    return s("دق");
}

QString hoursUnit()
{
    return s("سا");
}

} // namespace data
