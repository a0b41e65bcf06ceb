/*
 * Builds a temporary folder tree with a settings file, makes it the process's current directory,
 * and returns to the previous one on destruction. The current directory is shared by the whole
 * process, so overlapping objects must end in reverse order of creation.
 */
#include "tests/support/WorkDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

namespace testsupport {

WorkDir::WorkDir()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary working folder");
    QDir root(m_dir.path());
    root.mkpath("drives/C");
    root.mkpath("drives/D");
    root.mkpath("share");
    QSettings ini(root.filePath("veskan.ini"), QSettings::IniFormat);
    ini.setValue("Server/Host", "SERVEUR");
    ini.setValue("Server/Share", root.filePath("share"));
    ini.setValue("Drives/C", root.filePath("drives/C"));
    ini.setValue("Drives/D", root.filePath("drives/D"));
    // Written out before the folder becomes current, so a reader starting there finds the complete
    // settings.
    ini.sync();
    QDir::setCurrent(m_dir.path());
}

WorkDir::~WorkDir()
{
    // Must come first: m_dir removes the folder after this body, and some systems refuse to delete
    // a current directory.
    QDir::setCurrent(m_previous);
}

QString WorkDir::path() const
{
    return m_dir.path();
}

QString WorkDir::filePath(const QString &relative) const
{
    return QDir(m_dir.path()).filePath(relative);
}

void WorkDir::writeFile(const QString &relative, const QByteArray &contents) const
{
    const QString full = filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(contents);
}

} // namespace testsupport
