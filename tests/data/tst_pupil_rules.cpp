// Pupil derived texts and figures over plain values.
#include "data/PupilRules.h"
#include "tst_data1_fixture.h"

#include <gtest/gtest.h>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QDate d(int day, int month, int year)
{
    return QDate(year, month, day);
}

} // namespace

TEST(PupilRules, ClassText)
{
    EXPECT_EQ(data::classText(1, 3), u("1.م.3"));
    EXPECT_EQ(data::classText(4, 12, 1), u("4.م.12.أ"));
    EXPECT_EQ(data::classText(2, 1, 2), u("2.م.1.ب"));
    EXPECT_EQ(data::classText(2, 1, 100), u("2.م.1"));
}

TEST(PupilRules, BirthDatePhotoAndCodes)
{
    EXPECT_EQ(data::birthDateText(u("D"), d(5, 3, 2011), 2011), u("2011/03/05"));
    EXPECT_EQ(data::birthDateText(u("P"), QDate(), 2011), u("2011"));
    EXPECT_EQ(data::birthDateText(QString(), d(5, 3, 2011), 2010), u("2010"));
    EXPECT_EQ(data::birthDateText(QString(), QDate(), std::nullopt), QString());

    // Characters 1-2 and 4-7 of "YY/NNNN".
    EXPECT_EQ(data::pupilPhotoName(u("23/0012")), u("230012.Jpg"));
    EXPECT_EQ(data::pupilPhotoName(u("19/45")), u("1945.Jpg"));
    // Only "NN/NNNN" is a registration code.
    EXPECT_TRUE(data::isPupilCode(u("23/0012")));
    for (const char *notCode : {"", "19/45", "23/00123", "2a/0012", "23-0012", "../0012",
                                "23/..12", "23/0\\12"})
        EXPECT_FALSE(data::isPupilCode(u(notCode))) << notCode;

    EXPECT_EQ(data::regimeAbbreviation(1), u("خ"));
    EXPECT_EQ(data::regimeAbbreviation(2), u("ن.د"));
    EXPECT_EQ(data::regimeAbbreviation(3), u("د"));
    EXPECT_EQ(data::regimeAbbreviation(0), QString());
    EXPECT_EQ(data::movementKind(0), u("خارجي"));
    EXPECT_EQ(data::movementKind(2), u("قسم"));
    EXPECT_EQ(data::movementKind(3), QString());
    EXPECT_EQ(data::partOfDay(1), u("الفترة الصباحية"));
    EXPECT_EQ(data::partOfDay(3), u("حصة"));
    EXPECT_EQ(data::partOfDay(4), QString());
}

// The full date is written as the date formatter writes "yyyy/MM/dd", whatever the year's
// length or sign, with the day and month padded.
TEST(PupilRules, BirthDateTextsAreTheFormattersText)
{
    const struct
    {
        QDate date;
        const char *text; // nullptr: whatever the formatter gives
    } cases[] = {
        {d(1, 1, 2000), "2000/01/01"},   {d(31, 12, 1999), "1999/12/31"},
        {d(9, 10, 2010), "2010/10/09"},  {d(29, 2, 2012), "2012/02/29"},
        {d(1, 1, 1000), "1000/01/01"},   {d(31, 12, 9999), "9999/12/31"},
        {d(20, 11, 1987), "1987/11/20"}, {d(31, 12, 999), "0999/12/31"},
        {d(5, 6, 42), "0042/06/05"},     {d(1, 1, 10000), nullptr},
        {d(7, 8, -1), nullptr},          {d(15, 3, -1234), nullptr},
    };
    for (const auto &c : cases) {
        const QString made = data::birthDateText(u("D"), c.date, 1);
        EXPECT_EQ(made, c.date.toString(u("yyyy/MM/dd"))) << c.date.toJulianDay();
        if (c.text) {
            EXPECT_EQ(made, u(c.text));
        }
    }
    // Every day of a few years, against the formatter.
    for (QDate day = d(1, 1, 1998); day < d(1, 1, 2003); day = day.addDays(1))
        ASSERT_EQ(data::birthDateText(u("D"), day, std::nullopt), day.toString(u("yyyy/MM/dd")));
    // Only "D" writes the date; lowercase is another kind of birth.
    EXPECT_EQ(data::birthDateText(u("d"), d(5, 3, 2011), 2011), u("2011"));
}

TEST(PupilRules, DefaultEntryDate)
{
    // 1 September 2023 against the settings' date: the later one wins.
    EXPECT_EQ(data::defaultEntryDate(2023, d(15, 9, 2023)), d(15, 9, 2023));
    EXPECT_EQ(data::defaultEntryDate(2023, d(20, 8, 2023)), d(1, 9, 2023));
    EXPECT_EQ(data::defaultEntryDate(2023, d(1, 9, 2023)), d(1, 9, 2023));
    EXPECT_EQ(data::defaultEntryDate(2023, QDate()), d(1, 9, 2023));
}

TEST(PupilRules, AbsenceDays)
{
    const QDate today = d(20, 11, 2023);
    EXPECT_EQ(data::absenceDays(d(3, 11, 2023), d(5, 11, 2023), today), 3);
    EXPECT_EQ(data::absenceDays(today, QDate(), today), 1);
    EXPECT_EQ(data::absenceDays(d(30, 10, 2023), QDate(), today), 22);
    // Across a month end: 30/11 -> 02/12 is 3 days.
    EXPECT_EQ(data::absenceDays(d(30, 11, 2023), d(2, 12, 2023), today), 3);
    EXPECT_FALSE(data::absenceDays(QDate(), d(5, 11, 2023), today).has_value());
}
