/*
 * Finds the school's data folder through PATCH.TXT, writing that file first when it is missing.
 * The steps run in a fixed order and each failure returns with error filled. A caller must test
 * error before using dataFolder, which is already set when the database turns out to be missing.
 */
#include "daily_report/BaseFolder.h"

#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace daily_report {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Trims again after each byte-order mark it removes, because blanks may stand on both sides of the
// mark.
QString stripped(QString text)
{
    text = text.trimmed();
    while (text.startsWith(QChar(0xFEFF)))
        text = text.mid(1).trimmed();
    return text;
}

} // namespace

BaseFolder readBaseFolder(const QString &workingFolder)
{
    BaseFolder folder;
    const QString patch = QDir(workingFolder).filePath(QStringLiteral("PATCH.TXT"));
    if (!QFile::exists(patch)) {
        // QSaveFile replaces the target only at commit, so a failed write leaves no partial
        // PATCH.TXT for the next start to read.
        QSaveFile file(patch);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(QDir::toNativeSeparators(workingFolder).toUtf8()) < 0
            || !file.commit()) {
            folder.error = u("تعذر كتابة الملف PATCH.TXT في مجلد العمل : ") + file.errorString();
            return folder;
        }
    }
    QFile file(patch);
    if (!file.open(QIODevice::ReadOnly)) {
        folder.error = u("تعذر قراءة الملف PATCH.TXT : ") + file.errorString();
        return folder;
    }
    folder.base = stripped(QString::fromUtf8(file.readAll()));
    if (folder.base.isEmpty()) {
        folder.error = u("الملف PATCH.TXT فارغ : اكتب فيه مجلد المؤسسة الذي يحتوي على Data");
        return folder;
    }
    // Outer line breaks are already trimmed, so one found here separates two lines of text.
    if (folder.base.contains(QLatin1Char('\n')) || folder.base.contains(QLatin1Char('\r'))) {
        folder.error = u("الملف PATCH.TXT يجب أن يحتوي على سطر واحد : مجلد المؤسسة");
        return folder;
    }
    // The resolver reports a bad path by throwing; it is turned into error text here like the
    // other failures.
    try {
        folder.dataFolder = sys::resolvePath(folder.base + QStringLiteral("\\Data"));
    } catch (const sys::Error &e) {
        folder.error = u("المجلد «%1» المذكور في الملف PATCH.TXT غير صالح : ").arg(folder.base)
                       + e.message();
        return folder;
    }
    if (!QFile::exists(QDir(folder.dataFolder).filePath(QStringLiteral("school.db")))) {
        folder.error = u("لا توجد بيانات المؤسسة في المجلد «%1» المذكور في الملف PATCH.TXT")
                           .arg(sys::shownPath(folder.dataFolder));
    }
    return folder;
}

} // namespace daily_report
