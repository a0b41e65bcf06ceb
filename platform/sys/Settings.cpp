/*
 * Reads the installation's ini file once into plain strings and answers questions about drive
 * letters from them. The constructor makes each configured folder absolute and clean, so that
 * driveOf can compare paths as text. current() keeps one cached object for the process and builds
 * a new one when the working folder, or the file's time or size, differs from the cached values.
 */
#include "platform/sys/Settings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace sys {

namespace {

// Index into m_drives: 'd' and 'D' both give 3, and -1 stands for a character outside A to Z.
int driveIndex(QChar letter)
{
    const char16_t c = letter.toUpper().unicode();
    return c >= u'A' && c <= u'Z' ? c - u'A' : -1;
}

// Paths in the file may be relative: they are taken from the working folder.
QString folderSetting(const QSettings &ini, const QString &key, const QString &workingFolder,
                      const QString &fallback)
{
    const QString value = ini.value(key).toString().trimmed();
    if (value.isEmpty())
        return fallback;
    // absoluteFilePath leaves an absolute value as it is, so only a relative one is joined to the
    // working folder.
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(value));
}

} // namespace

Settings::Settings(const QString &workingFolder)
    : m_workingFolder(QDir::cleanPath(QDir(workingFolder).absolutePath()))
{
    const QSettings ini(QDir(m_workingFolder).filePath(fileName()), QSettings::IniFormat);
    m_serverHost = ini.value("Server/Host").toString().trimmed();
    m_shareFolder = folderSetting(ini, "Server/Share", m_workingFolder, {});
    m_tablePassword = ini.value("Security/TablePassword").toString();

    // Shared by both programs, so not under either program's own name.
    const QString dataRoot = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + "/veskan/drives/";
    for (int i = 0; i < int(m_drives.size()); ++i) {
        const QString letter(QChar(u'A' + i));
        // The fallback keeps every entry non-empty. driveOf counts on it: an empty root would give
        // the prefix "/", which holds any path starting with a slash.
        m_drives[i] = folderSetting(ini, "Drives/" + letter, m_workingFolder, dataRoot + letter);
    }
}

Settings Settings::current()
{
    struct Cached
    {
        QString folder;
        QDateTime modified;
        qint64 size;
        Settings settings;
    };
    static std::optional<Cached> cache;

    const QString folder = QDir::currentPath();
    // Time and size, since two writes may fall within the time's resolution.
    const QFileInfo ini(QDir(folder).filePath(fileName()));
    // A missing file has an invalid time and size 0, so the defaults stay cached until the file
    // appears.
    const QDateTime modified = ini.lastModified();
    const qint64 size = ini.size();
    if (!cache || cache->folder != folder || cache->modified != modified || cache->size != size)
        cache = Cached{folder, modified, size, Settings(folder)};
    return cache->settings;
}

QString Settings::driveFolder(QChar letter) const
{
    const int i = driveIndex(letter);
    return i < 0 ? QString() : m_drives[i];
}

QChar Settings::driveOf(const QString &localPath) const
{
    const QString path = QDir::cleanPath(QDir(m_workingFolder).absoluteFilePath(localPath));
    QChar best(u'C');
    qsizetype bestLength = -1;
    for (int i = 0; i < int(m_drives.size()); ++i) {
        const QString &root = m_drives[i];
        // The closing slash keeps "/srv/d2" from counting as inside "/srv/d"; a root of "/"
        // already has it.
        const QString prefix = root.endsWith('/') ? root : root + '/';
        const bool inside = path == root || path.startsWith(prefix);
        // With D on "/srv/d" (length 6) and E on "/srv/d/e" (8), "/srv/d/e/x" goes to E. Of two
        // letters sharing one folder the earlier wins, since an equal length does not replace it.
        if (inside && root.size() > bestLength) {
            best = QChar(u'A' + i);
            bestLength = root.size();
        }
    }
    return best;
}

} // namespace sys
