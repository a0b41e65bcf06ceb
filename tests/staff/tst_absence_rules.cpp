// The pay decision the data module keeps on staff absences and lateness, and the checks the
// dialogs make before a row is stored.
#include "data/StaffRules.h"
#include "staff/AbsenceChecks.h"
#include "tests/staff/StaffTest.h"

namespace {

// Checks two layers of rules: the values the Data1 datasets fill in by themselves when a row is
// inserted or its dates change, and the staff:: check functions, which take plain values and
// return a message, empty when the input is accepted. The fixture's tests set fields on
// Data1->Absences in the order a user would, post, and read the result back from the database
// through school. The last test needs no fixture, since its functions work on their arguments
// alone. u() turns the UTF-8 literals into QString so that Arabic texts can be compared.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

class AbsenceRulesTest : public StaffTest
{
protected:
    void SetUp() override
    {
        StaffTest::SetUp();
        loginAsOffice();
        // The selected member is the one whose Mat a new absence row receives, as the defaults
        // test expects.
        select(teacher);
        Data1->Absences.open();
    }
};

TEST_F(AbsenceRulesTest, NewRowsTakeTheDefaults)
{
    TData1 &d = *Data1;
    // The defaults are there as soon as the row is inserted, before any post; the cancel further
    // down leaves nothing stored.
    d.Absences.insert();
    EXPECT_EQ(d.Absences.field("Justif").asString(), u("غير مبرر"));
    EXPECT_EQ(d.Absences.field("Dicision").asString(), u("بدون راتب"));
    EXPECT_EQ(d.Absences.field("Type").asString(), u("خاصة"));
    EXPECT_EQ(d.Absences.field("TP").asInteger(), 0);
    EXPECT_EQ(d.Absences.field("Mat").asInteger(), teacher);
    d.Absences.cancel();
    d.Retards.open();
    d.Retards.insert();
    EXPECT_EQ(d.Retards.field("Unit").asString(), u("دق"));
    EXPECT_EQ(d.Retards.field("Justif").asString(), u("غير مبرر"));
    EXPECT_EQ(d.Retards.field("Dicision").asString(), u("بدون راتب"));
    d.Retards.cancel();
}

// The decision after the end, then the start, then (when given) the justification are set.
TEST_F(AbsenceRulesTest, PayDecisionFollowsLengthAndJustification)
{
    // The running cases have no end and are measured up to the current day, so their starts are
    // counted back from it: nine days ago makes ten days, both ends included.
    const QDate today = QDate::currentDate();
    struct Case
    {
        const char *name;
        QDate start;
        QDate end;
        const char *justif; // set last by the user; nullptr: left alone
        const char *expectJustif;
        const char *expectDecision;
    };
    // The limit lies between six and seven days, counted with both ends: 14 to 19 October is six
    // and stays unjustified, 14 to 20 October is seven and becomes justified. Length alone never
    // brings pay in these cases; full pay appears only where the user sets the justification on a
    // short absence.
    const Case cases[] = {
        {"one day", QDate(2024, 10, 14), QDate(2024, 10, 14), nullptr, "غير مبرر", "بدون راتب"},
        {"six days", QDate(2024, 10, 14), QDate(2024, 10, 19), nullptr, "غير مبرر", "بدون راتب"},
        {"seven days", QDate(2024, 10, 14), QDate(2024, 10, 20), nullptr, "مبرر", "بدون راتب"},
        {"a month", QDate(2024, 10, 1), QDate(2024, 10, 31), nullptr, "مبرر", "بدون راتب"},
        {"running ten days", today.addDays(-9), QDate(), nullptr, "مبرر", "بدون راتب"},
        {"running two days", today.addDays(-1), QDate(), nullptr, "غير مبرر", "بدون راتب"},
        {"short, justified", QDate(2024, 10, 14), QDate(2024, 10, 15), "مبرر", "مبرر",
         "بكامل الراتب"},
        {"long, then unjustified", QDate(2024, 10, 1), QDate(2024, 10, 31), "غير مبرر",
         "غير مبرر", "بدون راتب"},
    };
    TData1 &d = *Data1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        d.Absences.insert();
        if (c.end.isValid())
            d.Absences.field("Fin").setAsDate(c.end);
        // Setting the start with the end already in place lets the rule see the whole length. When
        // no end was given, Fin stays null.
        d.Absences.field("Debut").setAsDate(c.start);
        if (c.justif)
            d.Absences.field("Justif").setAsString(u(c.justif));
        d.Absences.post();
        // Rows of earlier cases stay in the table, so the posted row's own number picks out the
        // right one.
        const int num = int(d.Absences.field("Num").asInteger());
        EXPECT_EQ(school->value("Absences", "Justif", {{"Num", num}}).toString(),
                  u(c.expectJustif));
        EXPECT_EQ(school->value("Absences", "Dicision", {{"Num", num}}).toString(),
                  u(c.expectDecision));
    }
}

TEST_F(AbsenceRulesTest, RunningAbsenceCountsUpToToday)
{
    TData1 &d = *Data1;
    d.Absences.insert();
    d.Absences.field("Debut").setAsDate(QDate::currentDate().addDays(-3));
    // From three days ago to today is four days, since the first day and today both count.
    EXPECT_EQ(d.Absences.field("Dure").asInteger(), 4);
    d.Absences.post();
    // The length is worked out up to today, but no end date is written: the stored absence is
    // still running.
    EXPECT_TRUE(school->value("Absences", "Fin", {{"Mat", teacher}}).isNull());
}

TEST(AbsenceChecks, RefusesBadDatesAndAmounts)
{
    // School year 2024 runs from 1 September 2024 to 31 August 2025. The case with exactly these
    // two days is accepted, while 31 August 2024 and 1 September 2025 are refused as starts.
    const auto year = staff::schoolYear(2024);
    struct Case
    {
        const char *name;
        QString message;
        QString expected; // empty: accepted
    };
    const QDate d14(2024, 10, 14);
    // The checks run while the table is being built, so message already holds each result and the
    // loop only compares. The limits are tried from both sides: eight hours pass and nine do not,
    // 60 letters fit and 10000 do not. The end is checked against the year separately from the
    // start, with its own wording.
    const Case cases[] = {
        {"no start", staff::absenceError({}, d14, year), u("يجب أولا إدخال تاريخ بداية الغياب")},
        {"end before start", staff::absenceError(d14, d14.addDays(-1), year),
         u("تاريخ الرجوع يسبق تاريخ الغياب")},
        {"running", staff::absenceError(d14, {}, year), {}},
        {"one day", staff::absenceError(d14, d14, year), {}},
        {"start last year", staff::absenceError(QDate(2024, 8, 31), d14, year),
         u("تاريخ الغياب خارج السنة الدراسية 2024-2025")},
        {"start next year", staff::absenceError(QDate(2025, 9, 1), QDate(2025, 9, 2), year),
         u("تاريخ الغياب خارج السنة الدراسية 2024-2025")},
        {"end next year", staff::absenceError(QDate(2025, 8, 20), QDate(2025, 9, 3), year),
         u("تاريخ الرجوع خارج السنة الدراسية 2024-2025")},
        {"first and last day", staff::absenceError(QDate(2024, 9, 1), QDate(2025, 8, 31), year),
         {}},
        {"31/02", staff::dateTextError(u("31/02/2025")),
         u("'31/02/2025' ليس تاريخا صحيحا: أدخل التاريخ يوم/شهر/سنة")},
        {"words", staff::dateTextError(u("غدا")),
         u("'غدا' ليس تاريخا صحيحا: أدخل التاريخ يوم/شهر/سنة")},
        {"empty date text", staff::dateTextError(QString()), {}},
        {"lateness without date", staff::latenessError({}, u("10"), u("دق"), year),
         u("يجب أولا إدخال تاريخ التأخر")},
        {"lateness last year", staff::latenessError(QDate(2023, 10, 2), u("10"), u("دق"), year),
         u("تاريخ التأخر خارج السنة الدراسية 2024-2025")},
        {"nine hours", staff::latenessError(d14, u("9"), u("سا"), year),
         u("مدة التأخر تتجاوز ساعات اليوم الدراسي (8 سا)")},
        {"eight hours", staff::latenessError(d14, u("8"), u("سا"), year), {}},
        {"no amount", staff::latenessError(d14, QString(), u("دق"), year),
         u("مدة التأخر عدد صحيح أكبر من الصفر")},
        {"zero minutes", staff::latenessError(d14, u("0"), u("دق"), year),
         u("مدة التأخر عدد صحيح أكبر من الصفر")},
        {"other unit", staff::latenessError(d14, u("5"), u("يوم"), year),
         u("وحدة مدة التأخر : \"سا\" أو \"دق\"")},
        {"long name", staff::lengthError(u("اللقب"), QString(10000, QChar(0x628)), 60),
         u("النص المدخل في \"اللقب\" أطول من 60 حرفا: لم يسجل شيء")},
        {"name that fits", staff::lengthError(u("اللقب"), QString(60, QChar(0x628)), 60), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.message, c.expected);
    }
}
