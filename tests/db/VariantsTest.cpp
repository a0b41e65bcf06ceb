#include "platform/db/Variants.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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


// Made in place, a value is the variant Qt's constructor makes, to the bit: type, null flag,
// the value and the zeros after it.
TEST(VariantsTest, MadeValuesAreQtsToTheBit)
{
    const db::VariantMaker maker;
    const auto same = [](const QVariant &made, const QVariant &qt) {
        EXPECT_EQ(memcmp(&made.data_ptr(), &qt.data_ptr(), sizeof(QVariant::Private)), 0);
        EXPECT_EQ(made.typeId(), qt.typeId());
        EXPECT_EQ(made.isNull(), qt.isNull());
        EXPECT_EQ(db::isNullValue(made), qt.isNull());
    };
    for (double x : {0.0, -0.0, 1.5, -12.25, 1e300, 4.9e-324,
                     std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(x);
        QVariant made;
        maker.make(made, x);
        same(made, QVariant(x));
    }
    for (qint64 x : {qint64(0), qint64(-1), qint64(42), std::numeric_limits<qint64>::min(),
                     std::numeric_limits<qint64>::max()}) {
        SCOPED_TRACE(x);
        QVariant made;
        maker.make(made, x);
        same(made, QVariant(x));
    }
    for (bool x : {false, true}) {
        QVariant made;
        maker.make(made, x);
        same(made, QVariant(x));
    }
    const QString arabic = QStringLiteral("أحمد");
    for (const QString &x : {QString(), QStringLiteral(""), arabic, QString(100, QChar('x'))}) {
        SCOPED_TRACE(x.toStdString());
        QVariant made;
        maker.make(made, x);
        same(made, QVariant(x));
        EXPECT_EQ(made.toString(), x);
        EXPECT_EQ(made.toString().isNull(), x.isNull());
    }
    // a made text shares the string it was made of, and gives it back when it goes
    QString held = arabic;
    held.detach();
    {
        QVariant made;
        maker.make(made, held);
        EXPECT_FALSE(held.isDetached());
        QVariant copy = made;
        made = QVariant();
        EXPECT_EQ(copy.toString(), arabic);
    }
    EXPECT_TRUE(held.isDetached());
}

} // namespace
} // namespace dbtest
