#include "platform/db/Variants.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace dbtest {
namespace {

struct Custom
{
    int n = 0;
};

} // namespace
} // namespace dbtest

Q_DECLARE_METATYPE(dbtest::Custom)

namespace dbtest {
namespace {

// The inline reads must answer as Qt does for every kind of value the layer may meet,
// including those it never stores itself.
TEST(VariantsTest, InlineReadsAnswerAsQtDoes)
{
    QObject object;
    int number = 7;
    const std::vector<std::pair<const char *, QVariant>> cases = {
        {"invalid", QVariant()},
        {"null text", QVariant(QString())},
        {"empty text", QVariant(QStringLiteral(""))},
        {"text", QVariant(QStringLiteral("أحمد"))},
        {"double", QVariant(12.5)},
        {"NaN", QVariant(std::numeric_limits<double>::quiet_NaN())},
        {"negative zero", QVariant(-0.0)},
        {"whole number", QVariant(qint64(42))},
        {"int", QVariant(3)},
        {"bool", QVariant(false)},
        {"null date", QVariant(QDate())},
        {"date", QVariant(QDate(2024, 9, 15))},
        {"bytes", QVariant(QByteArray("x"))},
        {"list", QVariant(QStringList{QStringLiteral("a")})},
        {"default of a type", QVariant(QMetaType::fromType<double>())},
        {"default text", QVariant(QMetaType::fromType<QString>())},
        {"null void pointer", QVariant::fromValue<void *>(nullptr)},
        {"void pointer", QVariant::fromValue<void *>(&number)},
        {"null object pointer", QVariant::fromValue<QObject *>(nullptr)},
        {"object pointer", QVariant::fromValue<QObject *>(&object)},
        {"nullptr", QVariant::fromValue(nullptr)},
        {"custom", QVariant::fromValue(Custom{2})},
    };
    int nulls = 0;
    for (const auto &[name, v] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(db::isNullValue(v), v.isNull());
        EXPECT_EQ(db::typeIdOf(v), v.typeId());
        nulls += v.isNull() ? 1 : 0;
    }
    // both answers occur: the table tells them apart
    EXPECT_GE(nulls, 3);
    EXPECT_LT(nulls, int(cases.size()) - 3);
}

TEST(VariantsTest, CopiesAndClearedValuesReadAsTheirOwn)
{
    QVariant v(QStringLiteral("نص"));
    QVariant copy = v;
    EXPECT_FALSE(db::isNullValue(copy));
    EXPECT_EQ(db::typeIdOf(copy), QMetaType::QString);
    v.clear();
    EXPECT_TRUE(db::isNullValue(v));
    EXPECT_EQ(db::typeIdOf(v), QMetaType::UnknownType);
    EXPECT_FALSE(db::isNullValue(copy));
    copy = QVariant(2.5);
    EXPECT_EQ(db::typeIdOf(copy), QMetaType::Double);
    copy.setValue(nullptr);
    EXPECT_EQ(db::isNullValue(copy), copy.isNull());
    EXPECT_EQ(db::typeIdOf(copy), copy.typeId());
}

} // namespace
} // namespace dbtest
