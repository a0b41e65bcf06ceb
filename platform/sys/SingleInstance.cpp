#include "platform/sys/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace sys {

namespace {

QString lockFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

SingleInstance::SingleInstance(const QString &name)
    : m_lock(std::make_unique<QLockFile>(QDir(lockFolder()).filePath(name + ".lock")))
{
    // A live holder keeps its lock however long it runs; only a dead one loses it.
    m_lock->setStaleLockTime(0);
    m_first = m_lock->tryLock(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isFirst() const
{
    return m_first;
}

} // namespace sys
