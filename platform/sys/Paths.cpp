/*
 * Translates between Windows-style paths and local ones, using the folders that Settings assigns
 * to drive letters, the share and the working folder. resolvePath() has splitRoot() pick the root,
 * then follows the rest through matchEntry() so that case does not matter. windowsPath() goes the
 * other way for display, and shownPath() wraps its result for the error messages, including those
 * thrown here.
 */
#include "platform/sys/Paths.h"

#include "platform/sys/Error.h"
#include "platform/sys/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace sys {

namespace {

const QString shareName = QStringLiteral("VESKAN");

struct Split
{
    QString root;
    QStringList components;
};

bool isDriveLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Picks the local folder a path starts from and leaves the rest as components, with any ".." still
// in them.
Split splitRoot(const QString &path, const Settings &settings)
{
    QString p = path;
    p.replace('\\', '/');
    if (p.startsWith("//")) {
        QStringList parts = p.mid(2).split('/', Qt::SkipEmptyParts);
        const QString host = parts.value(0);
        if (settings.serverHost().isEmpty()
            || host.compare(settings.serverHost(), Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("الجهاز المذكور في المسار %1 ليس جهاز الخادم المحدد في الإعدادات").arg(shownPath(path)));
        if (parts.value(1).compare(shareName, Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("المجلد المشترك المذكور في المسار %1 غير معروف").arg(shownPath(path)));
        if (settings.shareFolder().isEmpty())
            throw Error(QStringLiteral("لم يحدد في الإعدادات مجلد المشاركة للمسار %1").arg(shownPath(path)));
        // The host and share names are dropped: "\\host\share\a\b" leaves "a", "b".
        return {settings.shareFolder(), parts.mid(2)};
    }
    // "C:a" is read like "C:\a", since no current folder is kept per drive.
    if (p.size() >= 2 && p[1] == u':' && isDriveLetter(p[0]))
        return {settings.driveFolder(p[0]), p.mid(2).split('/', Qt::SkipEmptyParts)};
    if (p.startsWith('/'))
        return {QStringLiteral("/"), p.split('/', Qt::SkipEmptyParts)};
    return {settings.workingFolder(), p.split('/', Qt::SkipEmptyParts)};
}

// The entry of folder named like component, ignoring case; an exact match wins.
QString matchEntry(const QString &folder, const QString &component)
{
    if (QFileInfo::exists(folder + '/' + component))
        return component;
    // Sorted, so that the choice between "A.txt" and "a.txt" for "A.TXT" does not hang on the
    // directory's own order.
    const QStringList entries = QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString resolvePath(const QString &path)
{
    return resolvePath(path, Settings::current());
}

QString resolvePath(const QString &path, const Settings &settings)
{
    if (path.trimmed().isEmpty())
        throw Error(QStringLiteral("المسار فارغ"));
    const Split split = splitRoot(path, settings);

    // ".." is taken lexically, as Windows does, before anything is looked up.
    QStringList components;
    for (const QString &component : split.components) {
        if (component == ".")
            continue;
        // "a/../b" becomes "b", while "../b" is refused because it would climb above the root.
        if (component == "..") {
            if (components.isEmpty())
                throw Error(QStringLiteral("المسار %1 يخرج من مجلده").arg(shownPath(path)));
            components.removeLast();
            continue;
        }
        components.append(component);
    }

    QString result = split.root;
    // Once a component is not found, the rest are appended as typed, so a path yet to be created
    // resolves too: "docs/New/x.txt" beside an existing "Docs" gives "Docs/New/x.txt".
    bool exists = QFileInfo(result).isDir();
    for (const QString &component : std::as_const(components)) {
        QString name = component;
        if (exists) {
            const QString match = matchEntry(result, component);
            exists = !match.isEmpty();
            if (exists)
                name = match;
        }
        result = result.endsWith('/') ? result + name : result + '/' + name;
    }
    return result;
}

bool fileExists(const QString &path)
{
    try {
        return QFileInfo(resolvePath(path)).isFile();
    } catch (const Error &) {
        // A path that cannot be resolved counts as absent; directoryExists() does the same.
        return false;
    }
}

bool directoryExists(const QString &path)
{
    try {
        return QFileInfo(resolvePath(path)).isDir();
    } catch (const Error &) {
        return false;
    }
}

QString windowsPath(const QString &localPath)
{
    return windowsPath(localPath, Settings::current());
}

QString windowsPath(const QString &localPath, const Settings &settings)
{
    if (!localPath.startsWith('/'))
        return localPath;
    const QString path = QDir::cleanPath(localPath);
    QString root;
    QString written;
    const auto consider = [&](const QString &folder, const QString &asWritten) {
        if (folder.isEmpty())
            return;
        const QString clean = QDir::cleanPath(folder);
        const QString prefix = clean.endsWith('/') ? clean : clean + '/';
        // The longest matching folder wins, and on a tie the first one considered, so drives come
        // before the share. With C: at /srv and D: at /srv/data, "/srv/data/a" becomes "D:\a". The
        // slash in prefix keeps "/srv/database" out of D:.
        if ((path == clean || path.startsWith(prefix)) && clean.size() > root.size()) {
            root = clean;
            written = asWritten;
        }
    };
    for (char16_t letter = u'A'; letter <= u'Z'; ++letter)
        consider(settings.driveFolder(QChar(letter)), QString(QChar(letter)) + ':');
    if (!settings.serverHost().isEmpty())
        consider(settings.shareFolder(), "\\\\" + settings.serverHost() + '\\' + shareName);
    if (root.isEmpty())
        return localPath;
    // A root of "/" is not cut off, as its slash is also the separator: "/etc" must give "\etc",
    // not "etc".
    QString rest = path.mid(root == "/" ? 0 : root.size());
    rest.replace('/', '\\');
    // A drive's own folder is its root.
    if (rest.isEmpty() && written.endsWith(':'))
        rest = QStringLiteral("\\");
    return written + rest;
}

QString shownPath(const QString &path)
{
    // These marks isolate the path as left-to-right text, so that it keeps its order inside an
    // Arabic sentence. The result is for display, not for opening files.
    return QChar(0x2066) + windowsPath(path) + QChar(0x2069);
}

} // namespace sys
