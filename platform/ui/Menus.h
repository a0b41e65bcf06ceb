#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace ui {

// One entry of a menu or toolbar table. A caption "-" is a separator; entries with items form
// a sub-menu.
struct MenuEntry
{
    QString name{};     // the item's name, e.g. "bem01"; actions are found by it
    QString caption{};  // "&ملف"
    QString shortcut{}; // "F6", "Ctrl+Shift+F2"
    QString handler{};  // handler name, resolved through Commands::setHandler at each click
    QList<MenuEntry> items{};
    bool visible = true;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    bool isDefault = false; // shown in bold
    QString hint{};
    QString icon{}; // a picture of the icon theme ("go-home"); toolbars show it above the caption
};

// The commands of a window: menus, popup menus and toolbars built from tables, and the
// handlers their entries name. A click looks its handler up at that moment, so a handler or
// an entry's handler name can be swapped at run time; handlers run guarded.
//
//     ui::Commands commands(this);
//     commands.setHandler("QuiterClick", [this] { QuiterClick(); });
//     main->addMenuBar("MainMenu2", commands.menuBar({
//         {"ملف1", "ملف", {}, {}, {{"Quiter", "خروج", "Ctrl+Q", "QuiterClick"}}}}));
class Commands : public QObject
{
    Q_OBJECT

public:
    explicit Commands(QWidget *owner);
    ~Commands() override;

    void setHandler(const QString &handlerName, std::function<void()> handler);
    bool hasHandler(const QString &handlerName) const;
    // Runs a handler by name (guarded); false when it is unknown or failed.
    bool run(const QString &handlerName);

    QMenuBar *menuBar(const QList<MenuEntry> &entries, QWidget *parent = nullptr);
    QMenu *menu(const QString &title, const QList<MenuEntry> &entries, QWidget *parent = nullptr);
    QToolBar *toolBar(const QString &title, const QList<MenuEntry> &entries,
                      QWidget *parent = nullptr);

    // The action of an entry by its name (the latest one built under that name); nullptr when
    // none. Visible, enabled and checked are the action's own properties.
    QAction *action(const QString &name) const;
    // Points an entry at another handler (the old code reassigning OnClick).
    void setEntryHandler(const QString &entryName, const QString &handlerName);
    QString entryHandler(const QString &entryName) const;

private:
    QAction *makeAction(const MenuEntry &entry, QObject *parent);
    void fill(QMenu *menu, const QList<MenuEntry> &entries);

    QWidget *m_owner;
    QHash<QString, std::function<void()>> m_handlers;
    QHash<QString, QString> m_entryHandlers;
    QHash<QString, QPointer<QAction>> m_actions;
};

} // namespace ui
