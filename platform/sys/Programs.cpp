/*
 * Finds programs and documents by names written the Windows way and hands them to the system.
 * findProgram turns a name into an existing file, and both ways of starting a program go through
 * it: startProgram gives up when nothing is found, while runAndWait tries the name as given so
 * that there is an error text to return. openDocument does without that search and resolves its
 * path directly.
 */
#include "platform/sys/Programs.h"

#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace sys {

namespace {

// Empty for a folder and for a path the resolver refuses, so that findProgram can go on to its
// next candidate.
QString existingFile(const QString &path)
{
    try {
        const QString resolved = resolvePath(path);
        return QFileInfo(resolved).isFile() ? resolved : QString();
    } catch (const Error &) {
        return {};
    }
}

} // namespace

QString findProgram(const QString &file)
{
    QStringList names{file};
    if (file.endsWith(".exe", Qt::CaseInsensitive))
        names.append(file.chopped(4));
    const QString ownFolder = QCoreApplication::applicationDirPath();
    for (const QString &name : std::as_const(names)) {
        if (QString found = existingFile(name); !found.isEmpty())
            return found;
    }
    // A colon marks a drive path such as "C:\X.EXE", which QFileInfo takes for relative on a
    // system without drive letters.
    if (QFileInfo(file).isRelative() && !file.contains(':')) {
        for (const QString &name : std::as_const(names)) {
            if (QString found = existingFile(ownFolder + '/' + name); !found.isEmpty())
                return found;
        }
    }
    return {};
}

bool startProgram(const QString &file, const QStringList &arguments)
{
    const QString program = findProgram(file);
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, QDir::currentPath());
}

ProgramResult runAndWait(const QString &file, const QStringList &arguments)
{
    QString program = findProgram(file);
    if (program.isEmpty())
        program = file; // let the system say why it cannot start

    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return {false, -1, process.errorString()};

    // The events handled between two waits can run other code of the application, so a caller must
    // expect its own state to have changed on return.
    while (process.state() != QProcess::NotRunning) {
        if (!process.waitForFinished(50))
            QCoreApplication::processEvents();
    }
    // A crash has no meaningful exit code, hence -1 with started still true.
    if (process.exitStatus() != QProcess::NormalExit)
        return {true, -1, process.errorString()};
    return {true, process.exitCode(), {}};
}

bool openDocument(const QString &path)
{
    try {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(resolvePath(path)));
    } catch (const Error &) {
        return false;
    }
}

} // namespace sys
