#include "platform/db/Variants.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

namespace dbtest {
namespace {

struct Custom
{
    int n = 0;
};

// too large for a variant's own room: held in a shared block
struct Large
{
    qint64 a[4] = {};
    QString text;
};

// the same, owning nothing but its block
struct Wide
{
    qint64 a[4] = {};
};

} // namespace
} // namespace dbtest

Q_DECLARE_METATYPE(dbtest::Custom)
Q_DECLARE_METATYPE(dbtest::Large)
Q_DECLARE_METATYPE(dbtest::Wide)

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

// Dropped values give back what they held (a copy kept elsewhere is left the only owner, as it
// was) whatever they are: plain numbers and texts, or values that need Qt's own destructor.
TEST(VariantsTest, DroppedValuesGiveBackWhatTheyHeld)
{
    QString text = QStringLiteral("نص باقٍ");
    text.detach();
    QString inLarge = QStringLiteral("في كتلة");
    inLarge.detach();
    // its block is shared by the copies the cases make: back to one owner once they are gone
    const QVariant wide = QVariant::fromValue(Wide{{1, 2, 3, 4}});
    ASSERT_TRUE(wide.data_ptr().is_shared);
    const auto wideOwners = [&wide] { return wide.data_ptr().data.shared->ref.loadRelaxed(); };
    const std::vector<std::pair<const char *, std::function<std::vector<QVariant>()>>> cases = {
        {"nothing", [] { return std::vector<QVariant>(); }},
        {"numbers and empty values",
         [] {
             return std::vector<QVariant>{QVariant(), QVariant(1.5), QVariant(qint64(3)),
                                          QVariant(true), QVariant(QDate(2024, 1, 2))};
         }},
        {"texts",
         [&] {
             return std::vector<QVariant>{QVariant(text), QVariant(), QVariant(text),
                                          QVariant(QString()), QVariant(QStringLiteral(""))};
         }},
        {"texts and bytes",
         [&] {
             return std::vector<QVariant>{QVariant(text), QVariant(QByteArray("xy")),
                                          QVariant(text)};
         }},
        {"texts and a shared block",
         [&] {
             return std::vector<QVariant>{QVariant(text),
                                          QVariant::fromValue(Large{{1, 2, 3, 4}, inLarge}),
                                          QVariant(2.5)};
         }},
        {"texts and a block owning nothing else",
         [&] { return std::vector<QVariant>{QVariant(text), wide, QVariant(2.5), wide}; }},
        {"a shared block first",
         [&] {
             return std::vector<QVariant>{QVariant::fromValue(Large{{}, inLarge}),
                                          QVariant(text), QVariant(QStringList{text})};
         }},
    };
    for (const auto &[name, make] : cases) {
        SCOPED_TRACE(name);
        std::vector<QVariant> values = make();
        values.reserve(values.size() + 8);
        db::dropValues(values);
        EXPECT_TRUE(values.empty());
        EXPECT_EQ(values.capacity(), 0u);
        // the copies are gone: each text has its one owner again, its text as it was
        EXPECT_TRUE(text.isDetached());
        EXPECT_TRUE(inLarge.isDetached());
        EXPECT_EQ(wideOwners(), 1);
        EXPECT_EQ(text, QStringLiteral("نص باقٍ"));
        EXPECT_EQ(inLarge, QStringLiteral("في كتلة"));
        // the vector is usable again
        values.emplace_back(text);
        EXPECT_EQ(values.front().toString(), text);
    }
    // the cases did hold copies: a vector of them not dropped keeps the text shared
    std::vector<QVariant> kept = cases[2].second();
    EXPECT_FALSE(text.isDetached());
    kept = cases[5].second();
    EXPECT_EQ(wideOwners(), 3);
}

} // namespace
} // namespace dbtest
