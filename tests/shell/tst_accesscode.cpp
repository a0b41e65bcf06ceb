#include "data/AccessCode.h"

#include <gtest/gtest.h>

using accesscode::Match;

TEST(AccessCode, HashIsSaltedAndVerifies)
{
    const QString a = accesscode::hash(QStringLiteral("1234"));
    const QString b = accesscode::hash(QStringLiteral("1234"));
    EXPECT_TRUE(accesscode::isHash(a));
    EXPECT_NE(a, b); // a salt of its own each time
    EXPECT_FALSE(a.contains(QStringLiteral("1234")));
    EXPECT_LE(a.size(), accesscode::storedSize);
    EXPECT_EQ(accesscode::check(a, QStringLiteral("1234")), Match::Yes);
    EXPECT_EQ(accesscode::check(b, QStringLiteral("1234")), Match::Yes);
}

// The cost is written into the hash ("m=" memory in KiB, "t=" passes): the program's own codes
// take the standard cost, and a code hashed at either cost is checked by what it records.
TEST(AccessCode, HashesRecordTheirCostAndCheckAtEither)
{
    const QString standard = accesscode::hash(QStringLiteral("1234"));
    accesscode::setCost(accesscode::Cost::Least);
    const QString least = accesscode::hash(QStringLiteral("1234"));
    accesscode::setCost(accesscode::Cost::Standard);
    const QString again = accesscode::hash(QStringLiteral("1234"));

    EXPECT_TRUE(standard.contains(QStringLiteral("$m=65536,t=2,"))) << qPrintable(standard);
    EXPECT_TRUE(again.contains(QStringLiteral("$m=65536,t=2,"))) << qPrintable(again);
    EXPECT_FALSE(least.contains(QStringLiteral("$m=65536,"))) << qPrintable(least);
    for (const QString &stored : {standard, least, again}) {
        EXPECT_EQ(accesscode::check(stored, QStringLiteral("1234")), Match::Yes);
        EXPECT_EQ(accesscode::check(stored, QStringLiteral("1235")), Match::No);
    }
}

TEST(AccessCode, Comparisons)
{
    const QString arabic = accesscode::hash(QStringLiteral("رمز٢"));
    const QString latin = accesscode::hash(QStringLiteral("Abc"));
    struct Case
    {
        const char *what;
        QString stored;
        QString typed;
        Match expected;
    };
    const Case cases[] = {
        {"other code", latin, QStringLiteral("abd"), Match::No},
        {"case counts", latin, QStringLiteral("abc"), Match::No},
        {"longer", latin, QStringLiteral("Abc "), Match::No},
        {"empty typed against a code", latin, QString(), Match::No},
        {"arabic code", arabic, QStringLiteral("رمز٢"), Match::Yes},
        // No code set: only an empty typed code opens.
        {"no code, nothing typed", QString(), QString(), Match::Yes},
        {"no code, something typed", QString(), QStringLiteral("0"), Match::No},
        // A plain code of an older version.
        {"plain code", QStringLiteral("0042"), QStringLiteral("0042"), Match::Plain},
        {"plain code, other", QStringLiteral("0042"), QStringLiteral("42"), Match::No},
        {"plain code, empty typed", QStringLiteral("0042"), QString(), Match::No},
    };
    for (const Case &c : cases)
        EXPECT_EQ(accesscode::check(c.stored, c.typed), c.expected) << c.what;
}

TEST(AccessCode, EmptyCodeStoresNothing)
{
    EXPECT_EQ(accesscode::hash(QString()), QString());
    EXPECT_FALSE(accesscode::isSet(QString()));
    EXPECT_TRUE(accesscode::isSet(accesscode::hash(QStringLiteral("1"))));
}
