/*
 * Checks how other programs are found and started from their Windows names. Small shell scripts
 * written into a working folder play the programs, one started without waiting and others run to
 * their end for an exit code.
 */
#include "platform/sys/Programs.h"

#include "tests/support/WorkDir.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The execute permission is what makes the script a program; a file without it serves as the
// failing case in the last test.
void writeScript(const testsupport::WorkDir &work, const QString &name, const QByteArray &body)
{
    work.writeFile(name, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(work.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                   | QFileDevice::ExeOwner);
}

// Looks every 20 ms for up to 10 seconds. The last look catches a file that arrived just as the
// time ran out.
bool appears(const QString &path)
{
    QDeadlineTimer deadline(10000);
    while (!QFileInfo::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QFileInfo::exists(path);
}

TEST(Programs, MissingProgramDoesNothing)
{
    testsupport::WorkDir work;
    EXPECT_FALSE(sys::startProgram("WINRAR.EXE", {"U", "-inul"}));
    EXPECT_FALSE(sys::startProgram("D:\\VESKAN\\missing.exe"));
    EXPECT_TRUE(sys::findProgram("QUENIL.EXE").isEmpty());
}

TEST(Programs, StartsByFileNameWithoutWaiting)
{
    testsupport::WorkDir work;
    // Writes its argument into the working folder, after the caller has gone on.
    writeScript(work, "sibling", "sleep 0.2; echo started > \"$1\"");
    // The script is found although the case differs and it has no ".exe" on disk.
    EXPECT_EQ(sys::findProgram("SIBLING.EXE"), work.filePath("sibling"));
    EXPECT_TRUE(sys::startProgram("Sibling.exe", {"marker.txt"}));
    // The script sleeps 0.2 seconds before writing, so the file can be absent only if startProgram
    // returned without waiting for it.
    EXPECT_FALSE(QFileInfo::exists(work.filePath("marker.txt")));
    EXPECT_TRUE(appears(work.filePath("marker.txt")));
}

TEST(Programs, RunAndWaitGivesTheExitCode)
{
    testsupport::WorkDir work;
    writeScript(work, "code.sh", "exit \"$1\"");
    // Non-zero codes are results too: the program did start, so there is no error text.
    for (int code : {0, 3, 7}) {
        const sys::ProgramResult result = sys::runAndWait("CODE.SH", {QString::number(code)});
        EXPECT_TRUE(result.started);
        EXPECT_EQ(result.exitCode, code);
        EXPECT_TRUE(result.errorText.isEmpty());
    }
}

TEST(Programs, EventsGoOnWhileWaiting)
{
    testsupport::WorkDir work;
    writeScript(work, "slow.sh", "sleep 0.4; exit 3");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    const sys::ProgramResult result = sys::runAndWait("slow.sh");
    EXPECT_EQ(result.exitCode, 3);
    // A 20 ms timer could fire about 20 times in the 0.4 seconds of the script. Asking for 3
    // leaves room for a slow machine, while a wait that blocked the event loop would give 0.
    EXPECT_GE(ticks, 3);
}

TEST(Programs, RunAndWaitReportsAFailedStart)
{
    testsupport::WorkDir work;
    work.writeFile("notes.txt", "not a program");
    // One file does not exist; the other does but may not be executed. Both must be reported as
    // not started, with a reason.
    for (const char *file : {"missing.exe", "notes.txt"}) {
        const sys::ProgramResult result = sys::runAndWait(file);
        EXPECT_FALSE(result.started) << file;
        EXPECT_FALSE(result.errorText.isEmpty()) << file;
    }
}

} // namespace
