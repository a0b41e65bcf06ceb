// The demo-school program as the README gives it: a working folder in, DATA made inside it.
#include "tests/support/WorkDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

int runTool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(DEMO_SCHOOL_TOOL), arguments);
    // no limit of its own: under the sanitizers on a busy machine a school takes minutes, and
    // the test's own time limit ends a tool that hangs
    if (!tool.waitForFinished(-1))
        return -1;
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(DemoSchoolTool, MakesDataInsideTheWorkingFolderGiven)
{
    testsupport::WorkDir work;
    const QString folder = work.filePath(QStringLiteral("school"));
    ASSERT_EQ(runTool({folder}), 0);
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("DATA/school.db"))));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("school.db"))));
    // A second run refuses the folder that now holds a school.
    EXPECT_EQ(runTool({folder}), 1);
    EXPECT_EQ(runTool({}), 2);
    // The size option takes a whole number; a wrong one makes nothing.
    const QString other = work.filePath(QStringLiteral("other"));
    EXPECT_EQ(runTool({QStringLiteral("--size"), QStringLiteral("0"), other}), 2);
    EXPECT_EQ(runTool({QStringLiteral("--size"), QStringLiteral("x"), other}), 2);
    EXPECT_EQ(runTool({QStringLiteral("--size"), other}), 2);
    EXPECT_FALSE(QFile::exists(other));
}

} // namespace
