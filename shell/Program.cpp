#include "shell/Program.h"

#include "data/Data1.h"
#include "platform/db/Dataset.h"
#include "platform/db/Quiet.h"
#include "platform/db/Table.h"
#include "platform/sys/Paths.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Refusals.h"
#include "shell/AB1.h"
#include "shell/ClosingRows.h"
#include "shell/HomePicture.h"
#include "shell/Main1.h"
#include "shell/StartProbe.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

namespace shell {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Shown through the interaction service; a failure to show ends nothing.
void tell(const QString &text, ui::Icon icon)
{
    try {
        ui::interaction().message(text, icon, {ui::Button::Ok});
    } catch (...) {
    }
}

} // namespace

// Rows still being typed into are saved before the exit backup, so that it holds them.
void saveEditsQuietly()
{
    if (!Data1)
        return;
    // A refused value is left as closing its window leaves it (the program ended otherwise
    // than by its main window's close).
    ui::leaveRefusalsEverywhere();
    ui::Form::postLeftTyping();
    for (db::Dataset *dataset : Data1->datasets()) {
        try {
            storeUserRow(*dataset);
        } catch (const std::exception &) {
        }
    }
}

QString missingDataMessage(const TMain1 &main)
{
    if (sys::directoryExists(main.dataFolder()))
        return {};
    const sys::Settings settings = sys::Settings::current();
    // Paths and settings lines read left to right inside the right-to-left text, each on a
    // line of its own.
    const auto ltr = [](const QString &text) { return QChar(0x202A) + text + QChar(0x202C); };
    const QString local = QDir::toNativeSeparators(QDir(main.workingFolder()).filePath(s("DATA")));
    const QString host = settings.serverHost();
    QString share;
    if (host.isEmpty())
        share = s("لم يحدد اسم خادم الملفات");
    else if (settings.shareFolder().isEmpty())
        share = ltr(s("\\\\") + host + s("\\VESKAN\\DATA")) + s("\n   لم يحدد مجلد المشاركة");
    else
        share = ltr(s("\\\\") + host + s("\\VESKAN\\DATA")) + s("\n   ")
                + ltr(QDir(settings.shareFolder()).filePath(s("DATA")));
    const QString iniFile = QDir(main.workingFolder()).filePath(sys::Settings::fileName());
    return s("لم يعثر البرنامج على مجلد البيانات DATA.\n\n"
             "بحث في:\n"
             "- مجلد العمل:\n   %1\n"
             "- خادم الملفات:\n   %2\n\n"
             "شغل البرنامج من المجلد الذي يحتوي على DATA، أو اكتب في الملف\n   %3\n"
             "اسم خادم الملفات والمجلد الذي ركبت فيه مشاركته VESKAN، مثلا:\n"
             "   %4\n   %5\n   %6")
        .arg(ltr(local), share, ltr(iniFile), ltr(s("[Server]")), ltr(s("Host=SERVEUR")),
             ltr(s("Share=/mnt/veskan")));
}

QStringList closeDown()
{
    QStringList unsaved;
    if (!Data1)
        return unsaved;
    // A row still being typed into is saved as the user left it, in the windows behind too.
    unsaved << ui::Form::postLeftTyping();
    for (db::Dataset *dataset : Data1->datasets()) {
        try {
            storeUserRow(*dataset);
        } catch (const std::exception &e) {
            QString what = dataset->name();
            if (const auto *table = dynamic_cast<const db::Table *>(dataset))
                what = table->tableName();
            // The row is dropped when the data module closes.
            unsaved << what + s(" : ") + ui::errorText(e);
        }
    }
    destroyData1();
    if (!unsaved.isEmpty()) {
        tell(s("أغلق البرنامج، لكن تعذر حفظ التعديلات الجارية على:\n") + unsaved.join(s("\n")),
             ui::Icon::Warning);
    }
    return unsaved;
}

int runVeskan()
{
    int result = 0;
    // Drawn while the start dialog waits; never left drawing once the program ends.
    preloadHomePicture();
    const auto settle = db::quietGuard([] { settleHomePicture(); });
    try {
        std::unique_ptr<TMain1> main = std::make_unique<TMain1>();
        const QString missing = missingDataMessage(*main);
        if (!missing.isEmpty()) {
            tell(missing, ui::Icon::Error);
            return 0;
        }
        const std::unique_ptr<StartProbe> probe = StartProbe::fromEnvironment();
        {
            std::unique_ptr<TAB1> start = std::make_unique<TAB1>(main.get());
            if (probe)
                probe->watchDialog(start.get());
            if (start->showModal() != ui::ModalResult::Ok) {
                start.reset();
                main.reset();
                closeDown();
                return 0;
            }
        }
        // Maximised also where no window manager does it.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            main->setGeometry(screen->availableGeometry());
        if (probe)
            probe->watchMain(main.get());
        main->showMaximized();
        result = QApplication::exec();
        // However the main window went (closed, or the statistics program taking over), the
        // day's backup is made before the database closes.
        saveEditsQuietly();
        main->exitBackup();
        main.reset();
    } catch (...) {
        // An error the windows did not catch: shown, then the program ends.
        ui::runGuarded([] { throw; });
        result = 1;
    }
    closeDown();
    return result;
}

} // namespace shell
