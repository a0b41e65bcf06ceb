#pragma once

#include <QChar>
#include <QString>

#include <array>

namespace sys {

// The installation's settings, read from veskan.ini in the working folder:
//   [Server] Host, Share      the file server's host name and the folder its share is mounted on
//   [Drives] C, D, ...        the folder behind each drive letter
//   [Security] TablePassword  the one password of the school's tables
class Settings
{
public:
    explicit Settings(const QString &workingFolder);

    // The settings of the current folder, read again whenever the folder or its
    // veskan.ini changes.
    static Settings current();

    static QString fileName() { return QStringLiteral("veskan.ini"); }

    QString workingFolder() const { return m_workingFolder; }
    QString serverHost() const { return m_serverHost; }
    // Empty when no share is set.
    QString shareFolder() const { return m_shareFolder; }
    // The folder behind a drive letter (a to z, either case); empty for anything else.
    QString driveFolder(QChar letter) const;
    QString tablePassword() const { return m_tablePassword; }

    // The drive letter whose folder holds localPath (the deepest one when drive folders
    // nest); 'C' when none does, as the system drive.
    QChar driveOf(const QString &localPath) const;

private:
    QString m_workingFolder;
    QString m_serverHost;
    QString m_shareFolder;
    QString m_tablePassword;
    std::array<QString, 26> m_drives;
};

} // namespace sys
