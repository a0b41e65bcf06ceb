/*
 * Checks that a named lock lets in one holder at a time, between processes and inside one. A
 * helper program takes the lock, prints "held" or "refused", and keeps it until its standard input
 * closes; the tests start it, end it or kill it and then try the lock themselves.
 */
#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A lock name of this test run only, so that a running VESKAN is never disturbed.
QString lockName()
{
    // The process id and the test's name keep runs side by side, and tests within a run, off each
    // other's locks.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("VESKAN-test-%1-%2.EXE")
        .arg(QCoreApplication::applicationPid())
        .arg(QString::fromUtf8(test->name()));
}

// Starts the helper program on the lock and returns what it said first.
std::unique_ptr<QProcess> startHolder(const QString &name, QString *said)
{
    auto process = std::make_unique<QProcess>();
    process->start(VK_LOCK_HOLDER, {name});
    // If the helper says nothing in time, the old text stays in said. The tests expect a different
    // word at each start, so a stale one cannot pass.
    if (process->waitForStarted(10000) && process->waitForReadyRead(10000))
        *said = QString::fromUtf8(process->readLine()).trimmed();
    // The caller must keep the returned object: destroying a QProcess kills a helper that is still
    // running.
    return process;
}

bool ended(QProcess &process)
{
    return process.waitForFinished(10000);
}

TEST(SingleInstance, SecondProcessRefusedWhileTheFirstRuns)
{
    const QString name = lockName();
    QString said;
    auto first = startHolder(name, &said);
    ASSERT_EQ(said, "held");

    // The temporary object lives only for this statement, so it does not affect the attempts that
    // follow.
    EXPECT_FALSE(sys::SingleInstance(name).isFirst());
    auto second = startHolder(name, &said);
    EXPECT_EQ(said, "refused");
    ASSERT_TRUE(ended(*second));
    EXPECT_EQ(second->exitCode(), 1);

    // Closing its input ends the helper's reading loop, and it leaves normally with code 0,
    // releasing the lock on the way.
    first->closeWriteChannel();
    ASSERT_TRUE(ended(*first));
    EXPECT_EQ(first->exitCode(), 0);

    auto third = startHolder(name, &said);
    EXPECT_EQ(said, "held");
    third->closeWriteChannel();
    ASSERT_TRUE(ended(*third));
    EXPECT_TRUE(sys::SingleInstance(name).isFirst());
}

TEST(SingleInstance, KilledHolderLosesTheLock)
{
    const QString name = lockName();
    QString said;
    auto holder = startHolder(name, &said);
    ASSERT_EQ(said, "held");
    // A killed process runs no destructors, so the lock has to become free without any help from
    // its holder.
    holder->kill();
    ASSERT_TRUE(ended(*holder));
    EXPECT_EQ(holder->exitStatus(), QProcess::CrashExit);

    // A named object, not a temporary: it must still hold the lock while the next helper tries for
    // it.
    sys::SingleInstance next(name);
    EXPECT_TRUE(next.isFirst());
    auto after = startHolder(name, &said);
    EXPECT_EQ(said, "refused");
    ended(*after);
}

TEST(SingleInstance, HeldForTheLifeOfTheObject)
{
    const QString name = lockName();
    auto first = std::make_unique<sys::SingleInstance>(name);
    ASSERT_TRUE(first->isFirst());
    // A second object in the same process is refused as well; the lock belongs to the object, not
    // to the process.
    EXPECT_FALSE(sys::SingleInstance(name).isFirst());
    first.reset();
    EXPECT_TRUE(sys::SingleInstance(name).isFirst());
}

} // namespace
