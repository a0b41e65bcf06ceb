#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary working folder made current for the life of the object, with its own
// veskan.ini whose drive folders and share point inside it, so that a test never
// touches the user's folders.
class WorkDir
{
public:
    WorkDir();
    ~WorkDir();
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    QString path() const;
    QString filePath(const QString &relative) const;
    // Creates a file (and its folders) below the working folder.
    void writeFile(const QString &relative, const QByteArray &contents = {}) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace testsupport
