#pragma once

#include <QString>
#include <QStringList>

namespace sys {

// A program named by its file, as the Windows shell would find it: through the path
// resolver from the working folder, then beside the running program; a name ending in
// ".exe" that is not found is tried without it ("QUENIL.EXE" finds quenil). Empty when
// no such file exists.
QString findProgram(const QString &file);

// Starts the program and returns at once; it runs on by itself in the working folder.
// A missing file, or one that cannot start, does nothing. True when it started.
bool startProgram(const QString &file, const QStringList &arguments = {});

struct ProgramResult
{
    bool started = false;
    int exitCode = -1;
    // The system's text when the program could not start or did not end normally.
    QString errorText;
};

// Starts the program and waits for it to end, processing the application's events in
// 50 ms slices meanwhile, so that windows stay alive while it runs.
ProgramResult runAndWait(const QString &file, const QStringList &arguments = {});

// Opens a document with the program registered for its type. False when none could.
bool openDocument(const QString &path);

} // namespace sys
