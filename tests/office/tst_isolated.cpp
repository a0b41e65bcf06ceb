/*
 * Runs small pieces of work through runIsolated and checks both ways it can end: the bytes written
 * to the descriptor come back to the caller, or a crash, a nonzero exit, a timeout or too much
 * output arrives as an Error. The failing cases share expectError, which also wants the file name
 * in front of the message.
 */
#include "platform/office/Error.h"
#include "platform/office/Isolated.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <unistd.h>

using namespace office;

namespace {

void expectError(const std::function<void(int)> &work, int timeoutMs, qint64 maxOutput,
                 const char *expected)
{
    try {
        runIsolated(work, "book.xls", timeoutMs, maxOutput);
        ADD_FAILURE() << "no error, expected: " << expected;
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().startsWith("book.xls: ")) << qPrintable(error.message());
        EXPECT_TRUE(error.message().contains(expected)) << qPrintable(error.message());
    }
}

TEST(Isolated, ReturnsWhatTheChildWrote)
{
    const QByteArray big(300 * 1024, 'x'); // more than a pipe holds at once
    const QByteArray out = runIsolated(
        [&](int fd) {
            writeAll(fd, "head:", 5);
            writeAll(fd, big.constData(), size_t(big.size()));
        },
        "book.xls", 10000, 1 << 20);
    EXPECT_EQ(out, "head:" + big);
    EXPECT_TRUE(runIsolated([](int) {}, "book.xls", 10000, 10).isEmpty());
}

TEST(Isolated, ChildFailuresBecomeErrors)
{
    expectError([](int) { raise(SIGSEGV); }, 10000, 100, "damaged file");
    expectError([](int) { _exit(3); }, 10000, 100, "damaged file");
    // The work would last 30 seconds against a limit of 200 ms, so only the timeout can end it
    // this early.
    expectError([](int) { sleep(30); }, 200, 100, "took too long");
    expectError(
        [](int fd) {
            char buffer[4096];
            memset(buffer, 'x', sizeof buffer);
            // 24 blocks make 98304 bytes, so the 25th passes the limit of 100000.
            while (writeAll(fd, buffer, sizeof buffer)) {
            }
        },
        10000, 100000, "too much data");
    // And this process goes on.
    EXPECT_EQ(runIsolated([](int fd) { writeAll(fd, "ok", 2); }, "book.xls", 10000, 10), "ok");
}

} // namespace
