#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace office {

// Runs work in a child process (fork) and returns the bytes it wrote to the descriptor it
// is given. For C libraries that are known to crash on hostile files: their crash, a
// hang past timeoutMs or output past maxOutput ends the child and throws Error naming
// the file, and this process carries on. The work must not touch Qt or other threads'
// state: it runs in a copy of this process that has only the calling thread.
QByteArray runIsolated(const std::function<void(int fd)> &work, const QString &fileName,
                       int timeoutMs, qint64 maxOutput);

// Writes all of data to fd, retrying short writes; false when the reader went away.
bool writeAll(int fd, const void *data, size_t size);

} // namespace office
