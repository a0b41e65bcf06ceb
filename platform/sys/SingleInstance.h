#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace sys {

// One copy of a program per user session (per runtime folder, not per machine): a lock file
// named after the program, held for the life of the object. The system drops the claim when
// the holder dies, even when it is killed, so the next copy takes the lock over.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &name);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this object holds the lock, false when another copy does.
    bool isFirst() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
};

} // namespace sys
