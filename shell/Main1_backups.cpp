// Backups on exit and by hand, the program start-and-wait, and the repair keys F7 and F8.
#include "shell/Main1.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/Archive.h"
#include "platform/sys/Error.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Programs.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/DataCopies.h"
#include "shell/Main1_commands.h"
#include "shell/YearEnd.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Backups kept by the exit backup: today's and the nine days before.
constexpr int keptDays = 10;

void tellBackupFailure(const std::exception &e, QWidget *parent)
{
    ui::interaction().message(s("تعذر حفظ النسخة الاحتياطية للبيانات:\n") + ui::errorText(e),
                              ui::Icon::Error, {ui::Button::Ok}, parent);
}

} // namespace

void TMain1::installRepairKeys()
{
    const auto key = [this](const char *name, Qt::Key shortcut, std::function<void()> run) {
        auto *action = new QAction(this);
        action->setObjectName(s(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, ui::guard(std::move(run), this));
        addAction(action);
    };
    key("Action3", Qt::Key_F7, [this] {
        if (Data1)
            Action3Execute();
    });
    key("Action1", Qt::Key_F8, [this] {
        if (Data1)
            Action1Execute();
    });
}

void TMain1::exitBackup()
{
    // The base folder as PATCH.TXT gives it; the one in use when the file cannot be read.
    QString base = Memo1;
    QFile patch(QDir(m_workingFolder).filePath(s("PATCH.TXT")));
    if (patch.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(patch.readAll()).trimmed();
        if (!text.isEmpty())
            base = text;
    }
    const QDate day = shell::today();
    if (Data1)
        Data1->DateDuJour.decode(day);
    const QString folder = QString(m_drive) + s(":\\AutoSave");
    try {
        shell::archiveDataFolder(folder + s("\\\\") + sys::dateStamp(day), base + s("\\DATA"));
        sys::pruneArchivesBefore(folder, day, keptDays);
    } catch (const std::exception &e) {
        tellBackupFailure(e, this);
    }
}

void TMain1::Outils01Click()
{
    const QDate day = shell::today();
    if (Data1)
        Data1->DateDuJour.decode(day);
    const QString folder = QString(m_drive) + s(":\\AutoSave\\ManuelSave");
    QString archive;
    try {
        archive = shell::archiveDataFolder(folder + s("\\") + sys::dateStamp(day),
                                           Memo1 + s("\\DATA"));
    } catch (const std::exception &e) {
        tellBackupFailure(e, this);
        return;
    }
    // The file as the user writes it (its drive letter), read left to right.
    ui::interaction().information(s("تم حفظ نسخة من البيانات في الملف :\n")
                                      + sys::shownPath(archive),
                                  this);
}

int TMain1::LanceEtAttend(const QString &file, const QString &parameters)
{
    const sys::ProgramResult run = sys::runAndWait(file, QProcess::splitCommand(parameters));
    if (!run.errorText.isEmpty())
        ui::interaction().message(run.errorText, ui::Icon::Error, {ui::Button::Ok}, this);
    return -1;
}

int TMain1::Action3Execute()
{
    const int found = yearend::removeBrokenRows(Data1->Data);
    // The windows' cursors show what is left.
    for (db::Dataset *dataset : {static_cast<db::Dataset *>(&Data1->Divs),
                                 static_cast<db::Dataset *>(&Data1->classes),
                                 static_cast<db::Dataset *>(&Data1->Notes),
                                 static_cast<db::Dataset *>(&Data1->Note_Lig)}) {
        if (dataset->isActive())
            dataset->refresh();
    }
    ui::interaction().message(QString::number(found) + s("  Problèmes trouvés"), ui::Icon::None,
                              {ui::Button::Ok}, this);
    return found;
}

void TMain1::Action1Execute()
{
    // The last ten characters are the picture's file name: the registration code's digits and
    // ".Jpg".
    Data1->Data.execSql(s("update Eleves set Photo=substr(Photo, -10) where length(Photo)>10"));
    if (Data1->eleves.isActive())
        Data1->eleves.refresh();
    ui::interaction().message(s("OK"), ui::Icon::None, {ui::Button::Ok}, this);
}
