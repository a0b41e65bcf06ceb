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
