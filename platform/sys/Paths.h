#pragma once

#include <QString>

namespace sys {

class Settings;

// Maps a path written the Windows way to the local path it names:
//   "\" and "/" both separate; repeated separators count as one;
//   "X:\..."          the folder set for drive X (Settings::driveFolder);
//   "\\host\VESKAN\..." the share's folder, when host is the file server (either case);
//   "\..." or "/..."  the local file system's root (the working folder is such a path);
//   anything else     taken from the working folder.
// Each component is matched against the folder's entries ignoring case, so that "\Data"
// finds DATA; a component that does not exist is kept as written, so that it can be created.
// Throws sys::Error for an empty path, an unknown server or share, an unset share folder, and
// a ".." that would climb out of the path's root.
QString resolvePath(const QString &path);
QString resolvePath(const QString &path, const Settings &settings);

// Whether the resolved path is an existing file or folder; false when it cannot be resolved.
bool fileExists(const QString &path);
bool directoryExists(const QString &path);

// A local path the way the user writes it: under a drive letter's folder "X:\...", under the
// file server's share "\\host\VESKAN\..." (the deepest folder wins when they nest). Anything
// else (a relative path, a path under no such folder, one written the Windows way) comes back
// as it is.
QString windowsPath(const QString &localPath);
QString windowsPath(const QString &localPath, const Settings &settings);

// A path as a message shows it: the way the user writes it (windowsPath), isolated left to
// right so that an Arabic sentence around it does not turn its parts round.
QString shownPath(const QString &path);

} // namespace sys
