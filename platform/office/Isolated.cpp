/*
 * Runs work in a forked child and collects through a pipe what it writes. The parent reads until
 * the pipe ends or fails, the time runs out or the output grows too large, then reaps the child
 * and judges its exit status. Bytes are sent whole through writeAll.
 */
#include "platform/office/Isolated.h"

#include "platform/office/Error.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace office {

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

QByteArray runIsolated(const std::function<void(int fd)> &work, const QString &fileName,
                       int timeoutMs, qint64 maxOutput)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw Error(QStringLiteral("%1: cannot start the reader").arg(fileName));
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw Error(QStringLiteral("%1: cannot start the reader").arg(fileName));
    }
    if (child == 0) {
        close(fds[0]);
        // A child stuck in a library loop must not outlive this process.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The child inherits an ignored SIGPIPE; with the default restored, writing after the
        // parent closed its end kills it.
        signal(SIGPIPE, SIG_DFL);
        work(fds[1]);
        close(fds[1]);
        // _exit leaves out the exit handlers and stdio flushing that belong to the state copied
        // from the parent.
        _exit(0);
    }
    // A read reports the end once no writer is left, so the parent must give up its own copy.
    close(fds[1]);

    QByteArray output;
    bool tooLong = false;
    bool tooLarge = false;
    QElapsedTimer timer;
    timer.start();
    char buffer[65536];
    for (;;) {
        // The limit spans the whole run, not each read.
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) {
            tooLong = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue; // the timer decides
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Tested before appending, so output never exceeds maxOutput.
        if (output.size() + n > maxOutput) {
            tooLarge = true;
            break;
        }
        output.append(buffer, n);
    }
    close(fds[0]);
    if (tooLong || tooLarge)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (tooLong)
        throw Error(QStringLiteral("%1: reading took too long (damaged file?)").arg(fileName));
    if (tooLarge)
        throw Error(QStringLiteral("%1: the file holds too much data").arg(fileName));
    // A crash ends the child by a signal, so WIFEXITED is false and the partial output is dropped.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw Error(QStringLiteral("%1: damaged file (the reader failed on it)").arg(fileName));
    return output;
}

} // namespace office
