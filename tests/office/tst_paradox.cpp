/*
 * Writes Paradox tables with ParadoxWriter, reads them back with readParadoxTable or
 * readParadoxData and compares layout, values, code page and encryption. The tests work on files
 * in a WorkDir folder, and a writer is closed or goes out of scope before its file is read. Other
 * tests feed in values, layouts and patched file bytes that must end in an Error, and check that a
 * refused row leaves the writer usable.
 */
#include "platform/office/Error.h"
#include "platform/office/FileData.h"
#include "platform/office/Paradox.h"

#include "tests/support/WorkDir.h"

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

using namespace office;

namespace {

TEST(GuidanceTable, LayoutOfTheOutsideTable)
{
    const QList<ParadoxField> &fields = guidanceTableFields();
    ASSERT_EQ(fields.size(), 108);
    // Upper-casing makes names that differ only in case count as duplicates. The writer finds
    // fields without regard to case, so such a pair would be ambiguous.
    QSet<QString> names;
    for (const ParadoxField &f : fields)
        names.insert(f.name.toUpper());
    EXPECT_EQ(names.size(), 108);

    const auto at = [&](const char *name) {
        for (const ParadoxField &f : fields) {
            if (f.name == QLatin1String(name))
                return f;
        }
        // ADD_FAILURE does not leave the lambda, so a default field is returned and the remaining
        // checks still run.
        ADD_FAILURE() << name << " missing";
        return ParadoxField();
    };
    EXPECT_EQ(fields.first(), (ParadoxField{"Code_E", ParadoxType::Alpha, 12}));
    EXPECT_EQ(fields.last(), (ParadoxField{"Exz", ParadoxType::Number, 0}));
    EXPECT_EQ(at("Date_nais").type, ParadoxType::Date);
    EXPECT_EQ(at("Class").type, ParadoxType::Long);
    EXPECT_EQ(at("V2").type, ParadoxType::Short);
    EXPECT_EQ(at("Nom francais").size, 30);
    EXPECT_EQ(at("Text4").size, 120);
    EXPECT_EQ(at("Rotba").type, ParadoxType::Short);
    // The Na fields sit between the runs of N fields.
    QStringList order;
    for (const ParadoxField &f : fields)
        order.append(f.name);
    // indexOf gives -1 for a missing name. If the name on the right is missing, the expected place
    // becomes 0, which belongs to Code_E, so a missing field fails here too.
    EXPECT_EQ(order.indexOf("Na1"), order.indexOf("N16") + 1);
    EXPECT_EQ(order.indexOf("N17"), order.indexOf("Na1") + 1);
    EXPECT_EQ(order.indexOf("Na7"), order.indexOf("N46") + 1);
    EXPECT_EQ(order.indexOf("Ex1"), order.indexOf("Na7") + 1);
    EXPECT_EQ(order.indexOf("Nz"), order.indexOf("Text4") + 1);
}

TEST(Paradox, GuidanceRowsReadBack)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("ELEVE.DB");
    {
        // The inner scope destroys the writer, so the table is complete on disk before it is read
        // below.
        ParadoxWriter writer(file, guidanceTableFields());
        writer.append({{"Code_E", "12345670001"},
                       {"NOM", "محمد"},
                       {"PRENOM", "بن علي"},
                       {"Sexe", "1"},
                       {"Date_nais", "15/03/2010"},
                       {"Class", "2"},
                       {"Double", "غير معي"},
                       {"N1", "12.345678"},
                       {"Ex1", "0"},
                       {"Nom francais", "Benali Mohamed"},
                       {"Nbf_m", 3},
                       {"Afect_prof", "علوم وتكنولوجيا"},
                       {"Nz", ""}});
        // The key is written in lower case on purpose: it must still land in Code_E.
        writer.append({{"code_e", "12345670002"},
                       {"NOM", QString("أ").repeated(40)}, // longer than the field
                       {"Date_nais", QDate(2010, 1, 1)},
                       {"Adresse", "حي 20 أوت… 李"}}); // … is in cp1256, 李 is not
        EXPECT_EQ(writer.rowCount(), 2);
    }
    const ParadoxTable table = readParadoxTable(file);
    EXPECT_EQ(table.fields, guidanceTableFields());
    EXPECT_EQ(table.codePage, 1256);
    EXPECT_FALSE(table.encrypted);
    ASSERT_EQ(table.rows.size(), 2);
    // EXPECT_GE does not stop the lambda. For a missing field the index is -1, and value() on a
    // list then gives a default value where at() would assert.
    const auto value = [&](int row, const char *field) {
        const int index = table.fieldIndex(field);
        EXPECT_GE(index, 0) << field;
        return table.rows.at(row).value(index);
    };
    EXPECT_EQ(value(0, "Code_E").toString(), "12345670001");
    EXPECT_EQ(value(0, "NOM").toString(), "محمد");
    EXPECT_EQ(value(0, "PRENOM").toString(), "بن علي");
    EXPECT_EQ(value(0, "Date_nais").toDate(), QDate(2010, 3, 15));
    EXPECT_EQ(value(0, "Class").toInt(), 2);
    EXPECT_EQ(value(0, "Double").toString(), "غير معي");
    EXPECT_DOUBLE_EQ(value(0, "N1").toDouble(), 12.345678); // full precision
    EXPECT_FALSE(value(0, "Ex1").isNull());                  // 0 is a value
    EXPECT_EQ(value(0, "Ex1").toDouble(), 0.0);
    EXPECT_EQ(value(0, "Nbf_m").toInt(), 3);
    EXPECT_EQ(value(0, "Afect_prof").toString(), "علوم وتكنولوجيا");
    EXPECT_TRUE(value(0, "Nz").isNull());  // an empty text leaves the field empty
    EXPECT_TRUE(value(0, "N2").isNull());  // not written
    EXPECT_TRUE(value(0, "V2").isNull());

    // An Arabic letter takes one byte in code page 1256, so a field of 30 bytes keeps the first 30
    // of the 40 letters.
    EXPECT_EQ(value(1, "NOM").toString(), QString("أ").repeated(30)); // cut, not emptied
    EXPECT_EQ(value(1, "Date_nais").toDate(), QDate(2010, 1, 1));
    const QString address = value(1, "Adresse").toString();
    // A character the code page lacks becomes a question mark, and the rest of the text is kept.
    EXPECT_EQ(address, "حي 20 أوت… ?") << qPrintable(address);
}

TEST(Paradox, EmptyingKeepsTheLayout)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("T.DB");
    const QList<ParadoxField> fields{{"Name", ParadoxType::Alpha, 10},
                                     {"Born", ParadoxType::Date, 0}};
    {
        // Code page 864 differs from the 1256 that a writer uses by default, so the last check
        // shows that emptying keeps the table's own code page and does not fall back to the
        // default.
        ParadoxWriter writer(file, fields, {864, {}});
        writer.appendRow({"a", "01/01/2000"});
    }
    // Without a row here first, the empty result after emptyParadoxTable would prove nothing.
    ASSERT_EQ(readParadoxTable(file).rows.size(), 1);
    emptyParadoxTable(file);
    const ParadoxTable table = readParadoxTable(file);
    EXPECT_TRUE(table.rows.isEmpty());
    EXPECT_EQ(table.fields, fields);
    EXPECT_EQ(table.codePage, 864);
}

TEST(Paradox, PasswordEncryptsTheBlocks)
{
    testsupport::WorkDir dir;
    const QList<ParadoxField> fields{{"Name", ParadoxType::Alpha, 20}};
    {
        ParadoxWriter plain(dir.filePath("PLAIN.DB"), fields);
        plain.appendRow({"visible name"});
        ParadoxWriter locked(dir.filePath("LOCKED.DB"), fields, {1256, "secret"});
        locked.appendRow({"visible name"});
    }
    // The plain table is the control: it shows that the text does appear byte for byte in an
    // unencrypted file, so its absence from the locked one comes from the encryption.
    EXPECT_TRUE(readWholeFile(dir.filePath("PLAIN.DB"), 1 << 20).contains("visible name"));
    EXPECT_FALSE(readWholeFile(dir.filePath("LOCKED.DB"), 1 << 20).contains("visible name"));
    // Reading takes no password, yet it reports the encryption and still gives the decoded text.
    const ParadoxTable table = readParadoxTable(dir.filePath("LOCKED.DB"));
    EXPECT_TRUE(table.encrypted);
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0][0].toString(), "visible name");

    // Emptying does take the password, and the table has to stay encrypted afterwards.
    emptyParadoxTable(dir.filePath("LOCKED.DB"), "secret");
    EXPECT_TRUE(readParadoxTable(dir.filePath("LOCKED.DB")).encrypted);
}

TEST(Paradox, ValuesThatDoNotFitAreRefused)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("T.DB");
    ParadoxWriter writer(file, {{"S", ParadoxType::Short, 0},
                                {"N", ParadoxType::Number, 0},
                                {"D", ParadoxType::Date, 0}});
    // A comma is accepted as a thousands separator, so this gives 1234.5, while "12,5" below is
    // refused and not taken for 12.5 or 125. 29 February exists in 2024, a leap year.
    writer.appendRow({"12", "1,234.5", "29/02/2024"});
    // Values go to the fields by position, so the null QVariants leave the earlier fields empty
    // and put the bad value under the type it tests. A Short has 16 bits and ends at 32767, which
    // 40000 exceeds.
    const struct
    {
        const char *what;
        QVariantList row;
    } bad[] = {
        {"short too large", {"40000"}},
        {"short with decimals", {"1.5"}},
        {"not a number", {QVariant(), "12,5"}},
        {"not a date", {QVariant(), QVariant(), "2024-02-29"}},
        {"impossible date", {QVariant(), QVariant(), "31/02/2024"}},
        {"too many values", {1, 2, QDate(2020, 1, 1), 4}},
    };
    for (const auto &c : bad)
        EXPECT_THROW(writer.appendRow(c.row), Error) << c.what;
    EXPECT_THROW(writer.append({{"Nope", 1}}), Error);
    // A row may be shorter than the layout: the fields after the last value stay empty. It also
    // shows that the writer still works after the refusals.
    writer.appendRow({-5});
    writer.close();
    EXPECT_THROW(writer.appendRow({1}), Error);

    const ParadoxTable table = readParadoxTable(file);
    ASSERT_EQ(table.rows.size(), 2); // the refused rows were not written
    EXPECT_EQ(table.rows[0][0].toInt(), 12);
    EXPECT_EQ(table.rows[0][1].toDouble(), 1234.5);
    EXPECT_EQ(table.rows[0][2].toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(table.rows[1][0].toInt(), -5);
    EXPECT_TRUE(table.rows[1][1].isNull());
}

TEST(Paradox, InvalidLayoutsAndFoldersAreRefused)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("T.DB");
    EXPECT_THROW(ParadoxWriter(file, {}), Error);
    // An Alpha field of size 0 or 256 is refused; the sizes on either side of the range are tried
    // here.
    EXPECT_THROW(ParadoxWriter(file, {{"A", ParadoxType::Alpha, 0}}), Error);
    EXPECT_THROW(ParadoxWriter(file, {{"A", ParadoxType::Alpha, 256}}), Error);
    // Field names are checked as well: one in Arabic letters and one of 26 characters are both
    // refused.
    EXPECT_THROW(ParadoxWriter(file, {{"اسم", ParadoxType::Alpha, 5}}), Error);
    EXPECT_THROW(ParadoxWriter(file, {{QString(26, 'x'), ParadoxType::Alpha, 5}}), Error);
    EXPECT_THROW(ParadoxWriter(file, {{"A", ParadoxType::Alpha, 5}}, {99999, {}}), Error);
    EXPECT_THROW(ParadoxWriter(dir.filePath("none/T.DB"), {{"A", ParadoxType::Alpha, 5}}), Error);
}

TEST(Paradox, DamagedTablesAreRefused)
{
    testsupport::WorkDir dir;
    const QString file = dir.filePath("T.DB");
    {
        ParadoxWriter writer(file, guidanceTableFields());
        for (int i = 0; i < 30; ++i)
            writer.append({{"Code_E", QString::number(i)}, {"NOM", "محمد"}});
    }
    // The bytes of a valid table are the base for the damaged copies. Reading them first makes
    // sure that a later refusal comes from the damage alone.
    const QByteArray good = readWholeFile(file, 1 << 24);
    ASSERT_EQ(readParadoxData(good).rows.size(), 30);

    // Overwrites as many bytes as it is given, so the file keeps its length and everything after
    // the patch keeps its offset.
    const auto patched = [&](int offset, QByteArray bytes) {
        QByteArray copy = good;
        copy.replace(offset, bytes.size(), bytes);
        return copy;
    };
    // The numbers in the header are little-endian: FF FF 00 00 at 0x06 claims 65535 rows where 30
    // were written, and 09 00 at 0x0E names block 9 as the first. The field types start at 0x78,
    // so the copy cut there has none. At 0x1000 the first block's link to the next is set to 1,
    // its own number, which would loop for ever if links were followed unchecked.
    const struct
    {
        const char *what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("Code_E;NOM\n1;x\n").repeated(100)},
        {"header only", good.left(0x78)},
        {"cut in the header", good.left(good.size() > 0x900 ? 0x900 : 10)},
        {"cut in the blocks", good.left(good.size() - 100)},
        {"record size wrong", patched(0x00, QByteArray("\x10\x00", 2))},
        {"header size wrong", patched(0x02, QByteArray("\x00\x01", 2))},
        {"block size zero", patched(0x05, QByteArray(1, '\0'))},
        {"too many rows", patched(0x06, QByteArray("\xff\xff\x00\x00", 4))},
        {"no fields", patched(0x21, QByteArray("\x00\x00", 2))},
        {"unknown field type", patched(0x78, QByteArray("\x0C", 1))},
        {"index file", patched(0x04, QByteArray("\x01", 1))},
        {"block pointing to itself", patched(0x1000, QByteArray("\x01\x00", 2))},
        {"first block beyond the file", patched(0x0E, QByteArray("\x09\x00", 2))},
    };
    for (const auto &c : cases)
        EXPECT_THROW(readParadoxData(c.data), Error) << c.what;
    EXPECT_THROW(readParadoxTable(dir.filePath("missing.DB")), Error);
    // pxlib itself fails on this one (see fixtures/README.md).
    EXPECT_THROW(readParadoxTable(OFFICE_FIXTURES "/pxlib-double-free.DB"), Error);
    EXPECT_THROW(readParadoxTable(OFFICE_FIXTURES "/pxlib-block-loop.DB"), Error);
}

} // namespace
