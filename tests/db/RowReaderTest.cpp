// The row reader makes its values in place, without Qt's constructors: each must be the very
// variant columnValue() makes through them, for every storage class under every field type.
#include "tests/db/Fixture.h"

#include "platform/db/Sqlite.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace dbtest {
namespace {

using db::FieldType;

// the type and null bits, after the value's room
quintptr typeBits(const QVariant &v)
{
    quintptr bits;
    memcpy(&bits, reinterpret_cast<const char *>(&v.data_ptr()) + QVariant::Private::MaxInternalSize,
           sizeof bits);
    return bits;
}

class RowReaderTest : public DbTest
{
};

TEST_F(RowReaderTest, ValuesMadeInPlaceAreTheVariantsQtMakes)
{
    // columns of no declared type keep each value's storage class as written
    school->execSql("CREATE TABLE Mixed (v)");
    const QString longText = QString(60, QChar(0x0639));
    school->execSql("INSERT INTO Mixed VALUES (NULL), (0), (1), (-7), (9007199254740993), "
                    "(2.0), (2.5), (-0.0), (1e300), ('12'), ('7.25'), ('abc'), (''), "
                    "('true'), ('TRUE'), ('1'), ('0'), ('أحمد'), ('2024-09-15'), ('"
                    + longText + "'), (x'00ff'), (x'')");
    const std::vector<FieldType> types = {
        FieldType::Unknown, FieldType::Alpha,   FieldType::Short,  FieldType::Long,
        FieldType::Number,  FieldType::Date,    FieldType::Logical, FieldType::AutoInc,
        FieldType::Memo,    FieldType::FmtMemo, FieldType::Graphic, FieldType::Blob};
    sqlite3 *c = school->handle();
    // every type at once: the same column read once a type, after the rowid
    QString sql = "SELECT rowid";
    for (size_t i = 0; i < types.size(); ++i)
        sql += ", v";
    sql += " FROM Mixed ORDER BY rowid";
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c, sql.toUtf8().constData(), -1, &s, nullptr), SQLITE_OK);
    db::detail::RowReader reader(s, 1, types);
    int rows = 0;
    std::vector<int> kinds;
    while (sqlite3_step(s) == SQLITE_ROW) {
        ++rows;
        // appended after what the vector holds already
        std::vector<QVariant> made{QVariant(QStringLiteral("before"))};
        reader.appendRow(made);
        ASSERT_EQ(made.size(), types.size() + 1);
        EXPECT_EQ(made.front(), QVariant(QStringLiteral("before")));
        for (size_t i = 0; i < types.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, type %2").arg(rows).arg(int(types[i])).toStdString());
            const QVariant &v = made[i + 1];
            const QVariant qt = db::detail::columnValue(s, int(i) + 1, types[i]);
            EXPECT_EQ(typeBits(v), typeBits(qt));
            EXPECT_EQ(v.isNull(), qt.isNull());
            EXPECT_EQ(v.typeId(), qt.typeId());
            EXPECT_TRUE(v == qt);
            if (qt.typeId() == QMetaType::QString) {
                EXPECT_EQ(v.toString(), qt.toString());
            } else if (qt.typeId() == QMetaType::QByteArray) {
                EXPECT_EQ(v.toByteArray(), qt.toByteArray());
            } else {
                // nothing but the value itself in the room: Qt's zeros after it
                EXPECT_EQ(memcmp(&v.data_ptr(), &qt.data_ptr(), sizeof(QVariant::Private)), 0);
            }
            // the one read one column at a time is the same
            std::vector<QVariant> one;
            reader.append(one, int(i));
            ASSERT_EQ(one.size(), 1u);
            EXPECT_EQ(typeBits(one.front()), typeBits(qt));
            EXPECT_TRUE(one.front() == qt || qt.isNull());
            if (i == 0)
                kinds.push_back(sqlite3_column_type(s, 1));
        }
    }
    sqlite3_finalize(s);
    EXPECT_EQ(rows, 22);
    // each storage class was met
    for (int kind : {SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
}

TEST_F(RowReaderTest, WholeRealsInWholeNumberFieldsBecomeWholeNumbersOnlyWhereOneHoldsThem)
{
    school->execSql("CREATE TABLE Reals (v REAL)");
    struct Case
    {
        const char *stored;
        QVariant read;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"2.0", qint64(2)},
        {"-0.0", qint64(0)},
        {"-9223372036854775808.0", std::numeric_limits<qint64>::min()},
        {"9223372036854775808.0", 9223372036854775808.0}, // one past the largest
        {"1e300", 1e300},
        {"-1e300", -1e300},
        {"9e999", inf},
        {"-9e999", -inf},
        {"2.5", 2.5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        school->execSql("DELETE FROM Reals");
        school->execSql(QStringLiteral("INSERT INTO Reals VALUES (%1)").arg(c.stored));
        sqlite3_stmt *s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(school->handle(), "SELECT v, v, v FROM Reals", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        ASSERT_EQ(sqlite3_column_type(s, 0), SQLITE_FLOAT);
        const std::vector<FieldType> types = {FieldType::Short, FieldType::Long,
                                              FieldType::AutoInc};
        db::detail::RowReader reader(s, 0, types);
        std::vector<QVariant> made;
        reader.appendRow(made);
        ASSERT_EQ(made.size(), types.size());
        for (size_t i = 0; i < types.size(); ++i) {
            const QVariant &v = made[i];
            EXPECT_EQ(v.typeId(), c.read.typeId()) << int(types[i]);
            EXPECT_TRUE(v == c.read) << int(types[i]) << " " << v.toString().toStdString();
            EXPECT_TRUE(db::detail::columnValue(s, int(i), types[i]) == c.read);
        }
        sqlite3_finalize(s);
    }
}

} // namespace
} // namespace dbtest
