#include "data/GradeLineRules.h"

#include <gtest/gtest.h>

#include <cmath>

using data::MarkCheck;
using data::MarkKind;
using data::Value;

TEST(GradeLineRules, MarkRange)
{
    struct Case
    {
        MarkKind kind;
        Value value;
        int subject;
        int year;
        MarkCheck expected;
    };
    const Case cases[] = {
        {MarkKind::Continuous, 20, 30, 2021, MarkCheck::Accepted},
        {MarkKind::Continuous, 20.01, 30, 2021, MarkCheck::OutOfRange},
        {MarkKind::FirstTest, -1, 30, 2021, MarkCheck::OutOfRange},
        {MarkKind::FirstTest, 0, 30, 2021, MarkCheck::Accepted},
        {MarkKind::Exam, Value(), 30, 2021, MarkCheck::Accepted},
        {MarkKind::Exam, 21, 30, 2021, MarkCheck::OutOfRange},
        // Not a number: it compares false with both bounds, yet is no mark.
        {MarkKind::Exam, std::nan(""), 30, 2021, MarkCheck::OutOfRange},
        {MarkKind::Continuous, INFINITY, 30, 2021, MarkCheck::OutOfRange},
        {MarkKind::SecondTest, std::nan(""), 40, 2021, MarkCheck::OutOfRange},
        {MarkKind::SecondTest, -INFINITY, 40, 2005, MarkCheck::OutOfRange},
        // Second test: zero or empty does nothing at all, whatever the subject.
        {MarkKind::SecondTest, 0, 30, 2021, MarkCheck::Ignored},
        {MarkKind::SecondTest, Value(), 30, 2021, MarkCheck::Ignored},
        {MarkKind::SecondTest, 12, 20, 2021, MarkCheck::NoSecondTest},
        {MarkKind::SecondTest, 12, 40, 2021, MarkCheck::Accepted},
        {MarkKind::SecondTest, 12, 120, 2023, MarkCheck::Accepted},
        {MarkKind::SecondTest, -2, 40, 2021, MarkCheck::OutOfRange},
        {MarkKind::SecondTest, -2, 30, 2021, MarkCheck::NoSecondTest},
        {MarkKind::SecondTest, 25, 20, 2021, MarkCheck::NoSecondTest},
        // The school year that starts in 2005 checks every subject's second test like a mark.
        {MarkKind::SecondTest, 12, 20, 2005, MarkCheck::Accepted},
        {MarkKind::SecondTest, 0, 20, 2005, MarkCheck::Accepted},
        {MarkKind::SecondTest, 25, 20, 2005, MarkCheck::OutOfRange},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << data::num(c.value) << " "
                                        << c.subject << " " << c.year);
        EXPECT_EQ(data::checkMark(c.kind, c.value, c.subject, c.year, c.year + 1), c.expected);
    }
    // The year is recognised by either of its calendar years.
    EXPECT_EQ(data::checkMark(MarkKind::SecondTest, 12, 20, 0, 2006), MarkCheck::Accepted);
}

TEST(GradeLineRules, Messages)
{
    EXPECT_EQ(data::markMessage(MarkKind::FirstTest, MarkCheck::OutOfRange),
              QStringLiteral("العلامة يجب أن تكون محصورة بين 0 و 20"));
    EXPECT_EQ(data::markMessage(MarkKind::SecondTest, MarkCheck::OutOfRange),
              QStringLiteral("العلامة يجب أن تكون محصورة بين 0 و 20"));
    // The exam's message is spelt with ض and ends with a blank.
    EXPECT_EQ(data::markMessage(MarkKind::Exam, MarkCheck::OutOfRange),
              QStringLiteral("العلامة يجب أن تكون محصورة بين 0 و 20"));
    EXPECT_EQ(data::markMessage(MarkKind::SecondTest, MarkCheck::NoSecondTest),
              QStringLiteral("هذه المادة لا تحتمل فرض ثاني"));
    EXPECT_TRUE(data::markMessage(MarkKind::Exam, MarkCheck::Accepted).isEmpty());
}

TEST(GradeLineRules, AutomaticRemark)
{
    const std::vector<data::Distinction> rows = {
        {1, 1, 0, 9.99, 11},
        {1, 2, 10, 11.99, 12},
        {1, 3, 12, 20, 13},
        // A later row overlapping the second: it wins for 11..11.99.
        {2, 1, 11, 11.99, 21},
    };
    struct Case
    {
        Value average;
        std::optional<int> remark;
    };
    const Case cases[] = {
        {9.99, 11}, {10, 12}, {10.99, 12}, {11, 21}, {11.99, 21}, {12, 13}, {20, 13},
        {Value(), 11}, // an empty average reads 0
        {-1, std::nullopt}, {20.5, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(data::num(c.average));
        EXPECT_EQ(data::automaticRemark(c.average, rows), c.remark);
    }
    EXPECT_EQ(data::automaticRemark(15, {}), std::nullopt);
}
