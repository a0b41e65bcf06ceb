// What the layer says when a user's action fails: every text the error box can show is
// Arabic, and a field is named by its caption where it has one.
#include "tests/db/Fixture.h"

#include <algorithm>
#include <functional>

namespace dbtest {
namespace {

bool hasArabic(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.script() == QChar::Script_Arabic; });
}

class MessageTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        addEleve("E1", "أحمد", 1, 1, "ذكر", 12.5);
    }

    // The message of the error the action throws; empty when it throws none.
    static QString thrown(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const db::Error &e) {
            return e.message();
        }
        return {};
    }
};

TEST_F(MessageTest, FilterErrorsSayWhatIsWrongInArabic)
{
    const struct
    {
        const char *filter;
        const char *says;
    } cases[] = {
        {"Niv=", "شرط التصفية «Niv=» غير صحيح: تنقص القيمة بعد Niv="},
        {"Niv 1", "شرط التصفية «Niv 1» غير صحيح: تنقص المقارنة بعد Niv"},
        {"=1", "شرط التصفية «=1» غير صحيح: ينقص اسم الحقل"},
        {"Sex='ذكر", "شرط التصفية «Sex='ذكر» غير صحيح: علامة الاقتباس غير مغلقة"},
        {"Niv=*", "شرط التصفية «Niv=*» غير صحيح: الحرف «*» في غير موضعه"},
        {"Niv=1 Niv=2", "شرط التصفية «Niv=1 Niv=2» غير صحيح: ينقص and أو or بين شرطين"},
    };
    for (const auto &c : cases) {
        db::Table t(school.get(), "Eleves");
        EXPECT_EQ(thrown([&] { t.setFilter(QString::fromUtf8(c.filter)); }),
                  QString::fromUtf8(c.says))
            << c.filter;
    }
}

TEST_F(MessageTest, AFilterOnAMissingFieldOrABadValueNamesTheField)
{
    db::Table t(school.get(), "Eleves");
    t.open();
    t.setFiltered(true); // a filter is bound as it is set
    EXPECT_EQ(thrown([&] { t.setFilter("Nope=1"); }),
              QString::fromUtf8("شرط التصفية «Nope=1»: لا يوجد حقل Nope"));
    // By its caption where it has one, else by its name.
    t.field("Moy").displayLabel = QString::fromUtf8("المعدل");
    EXPECT_EQ(thrown([&] { t.setFilter("Moy='abc'"); }),
              QString::fromUtf8("شرط التصفية «Moy='abc'»: القيمة 'abc' غير مقبولة في «المعدل»"));
    EXPECT_EQ(thrown([&] { t.setFilter("Niv='abc'"); }),
              QString::fromUtf8("شرط التصفية «Niv='abc'»: القيمة 'abc' غير مقبولة في «Niv»"));
    // Refused filters leave the rows as they were.
    EXPECT_EQ(t.recordCount(), 1);
}

TEST_F(MessageTest, FailedOperationsSayItInArabic)
{
    const struct
    {
        const char *what;
        std::function<void()> action;
        const char *startsWith;
    } cases[] = {
        {"a part of an operation failed",
         [&] {
             db::Transaction outer(*school);
             addEleve("E2", "بشير", 1, 2, "أنثى");
             {
                 db::Transaction inner(*school);
             } // not committed
             outer.commit();
         },
         "تعذر جزء من العملية فألغيت كلها: لم يحفظ منها شيء"},
        {"delete on an empty list",
         [&] {
             db::Table t(school.get(), "Eleves");
             t.setFilter("Niv=4");
             t.setFiltered(true);
             t.open();
             t.remove();
         },
         "لا يوجد أي سجل يحذف"},
        {"a read-only list",
         [&] {
             db::Table t(school.get(), "Eleves");
             t.setReadOnly(true);
             t.open();
             t.edit();
         },
         "لا يمكن تعديل"},
        {"an unknown field",
         [&] {
             db::Table t(school.get(), "Eleves");
             t.open();
             t.field("Nope");
         },
         "الحقل «Nope» غير موجود"},
    };
    for (const auto &c : cases) {
        const QString message = thrown(c.action);
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.startsWith)))
            << c.what << ": " << qPrintable(message);
        EXPECT_TRUE(hasArabic(message)) << c.what;
    }
    EXPECT_EQ(school->scalar("SELECT count(*) FROM Eleves").toInt(), 1);
}

} // namespace
} // namespace dbtest
