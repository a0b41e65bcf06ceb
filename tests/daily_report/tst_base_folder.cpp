#include "daily_report/BaseFolder.h"
#include "tests/daily_report/DailyReportTest.h"

#include <QDir>
#include <QFile>

namespace {

class BaseFolderTest : public DailyReportTest
{
protected:
    QString working() const { return school->workDir().path(); }

    QByteArray patch() const
    {
        QFile file(school->workDir().filePath(QStringLiteral("PATCH.TXT")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writePatch(const QByteArray &text)
    {
        school->workDir().writeFile(QStringLiteral("PATCH.TXT"), text);
    }
};

TEST_F(BaseFolderTest, MissingPatchIsWrittenWithTheWorkingFolder)
{
    const daily_report::BaseFolder folder = daily_report::readBaseFolder(working());
    EXPECT_TRUE(folder.error.isEmpty()) << folder.error.toStdString();
    // The path alone, no line break.
    EXPECT_EQ(patch(), QDir::toNativeSeparators(working()).toUtf8());
    EXPECT_EQ(QDir(folder.dataFolder).canonicalPath(),
              QDir(school->dataFolder()).canonicalPath());
}

TEST_F(BaseFolderTest, BlanksAndLineBreaksAroundTheFolderAreDropped)
{
    const QByteArray base = working().toUtf8();
    for (const QByteArray &text : {base + "\r\n", base + "\n", "  " + base + " \n\n",
                                   "\xEF\xBB\xBF" + base + "\r\n"}) {
        writePatch(text);
        const daily_report::BaseFolder folder = daily_report::readBaseFolder(working());
        EXPECT_TRUE(folder.error.isEmpty()) << text.toStdString() << folder.error.toStdString();
        EXPECT_EQ(folder.base, working());
    }
}

TEST_F(BaseFolderTest, UnusableContentsAreRefusedWithAReason)
{
    const struct
    {
        QByteArray text;
        const char *says;
    } cases[] = {
        {"", "فارغ"},
        {" \r\n ", "فارغ"},
        {working().toUtf8() + "\n" + working().toUtf8(), "سطر واحد"},
        {working().toUtf8() + "/nowhere", "لا توجد بيانات المؤسسة"},
    };
    for (const auto &c : cases) {
        writePatch(c.text);
        const daily_report::BaseFolder folder = daily_report::readBaseFolder(working());
        EXPECT_TRUE(folder.error.contains(QString::fromUtf8(c.says)))
            << c.text.toStdString() << " -> " << folder.error.toStdString();
    }
}

} // namespace
