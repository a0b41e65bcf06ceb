#include "platform/ui/Application.h"
#include "platform/ui/WindowKeys.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Interaction.h"

#include "platform/db/Captions.h"
#include "platform/db/Dataset.h"
#include "platform/db/Typing.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

namespace ui {

namespace {

// A modal window minimised all the same (the window manager's own button or key): nothing else
// of the program takes a click while it waits, so it comes straight back.
class ModalStaysShown : public QObject
{
public:
    explicit ModalStaysShown(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QStringLiteral("ModalStaysShown"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && window->isModal() && window->isMinimized()) {
                QTimer::singleShot(0, window, [window] {
                    if (window->isModal() && window->isMinimized()) {
                        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                        window->activateWindow();
                    }
                });
            }
        }
        return false;
    }
};

} // namespace

void setUpApplication(QApplication &app)
{
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // Qt's own texts (file dialogs, edit menus) in Arabic, from Debian's translations
    // (qt6-translations-l10n); without them they stay English. Installed once per process.
    const QString translations = QStringLiteral("qtbase_ar");
    if (!app.findChild<QTranslator *>(translations, Qt::FindDirectChildrenOnly)) {
        auto *qt = new QTranslator(&app);
        qt->setObjectName(translations);
        if (qt->load(translations, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qt);
        else
            delete qt;
    }
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    app.setFont(screenFont(screenFontFamily(), 10));
    // Toolbar pictures come from the icon theme the set-up installs.
    // Some platforms (offscreen) give no search path: the system's icon folders then.
    QStringList iconFolders = QIcon::themeSearchPaths();
    for (const QString &folder : QStandardPaths::locateAll(
             QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
             QStandardPaths::LocateDirectory)) {
        if (!iconFolders.contains(folder))
            iconFolders << folder;
    }
    QIcon::setThemeSearchPaths(iconFolders);
    QIcon::setThemeName(QStringLiteral("breeze"));

    // Arabic (Algeria): Arabic month and day names, the week from Saturday, Latin digits.
    // Its decimal comma reaches no text of ours: numbers are written with QString::number and
    // db::formatNumber, which keep the point ("12.50").
    QLocale locale(QLocale::Arabic, QLocale::Algeria);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);

    // A new record cancelled takes its details with it: what the user wrote there is named.
    db::setDroppedInputHandler([](const db::Dataset &, const QStringList &details) {
        QStringList captions;
        for (const QString &name : details)
            captions << QStringLiteral("«%1»").arg(db::tableCaption(name));
        interaction().warning(
            QStringLiteral("ألغي السجل الجديد، فلم يحفظ معه ما كتبته في %1.")
                .arg(captions.join(QStringLiteral("، "))),
            QApplication::activeWindow());
    });

    // A row closed with the user's typing in it and not found again when reopened.
    db::setUnrestoredInputHandler([](const db::Dataset &dataset) {
        interaction().warning(
            QStringLiteral("لم يعد السجل الذي كنت تكتب فيه معروضا في «%1»، فلم يحفظ ما كتبته فيه.")
                .arg(db::tableCaption(dataset.name())),
            QApplication::activeWindow());
    });

    // The window in front owns the keys it shows.
    if (!app.findChild<WindowKeys *>(QStringLiteral("WindowKeys"), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new WindowKeys(&app));
    if (!app.findChild<QObject *>(QStringLiteral("ModalStaysShown"), Qt::FindDirectChildrenOnly))
        app.installEventFilter(new ModalStaysShown(&app));
}

QString dateFormat()
{
    return QStringLiteral("dd/MM/yyyy");
}

QString formatDate(const QDate &date)
{
    return date.isValid() ? date.toString(dateFormat()) : QString();
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

} // namespace ui
