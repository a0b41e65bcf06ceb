#pragma once

#include <QHash>
#include <QMainWindow>

class QMdiArea;
class QMenuBar;

namespace ui {

// The main window: an MDI frame (QMdiArea) for the Forms marked as MDI children, with menu bars
// that can be swapped at run time (the two menu modes) and toolbars. The one instance registers
// itself as mainWindow() for the Forms (frame, centring).
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *mdiArea() const;

    // Menu bars kept by name; only the shown one is visible and its shortcuts active.
    void addMenuBar(const QString &name, QMenuBar *bar);
    void showMenuBar(const QString &name);
    QString currentMenuBar() const;
    QMenuBar *menuBar(const QString &name) const;

    // Takes the interface colour (Colors.h) for the window and its frame.
    void applyInterfaceColor();
    // Ctrl+F4: closes the window in front inside the main window (a frame of the MDI area, or a
    // modeless window of the program over it).
    void closeFrontWindow();

protected:
    // Guarded handlers for subclasses.
    virtual bool formCloseQuery() { return true; }
    virtual void formClose() {}

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The active window is this one or one of the program's windows over it.
    bool ownsFrontWindow() const;

    QMdiArea *m_area = nullptr;
    QWidget *m_menus = nullptr;
    QHash<QString, QMenuBar *> m_bars;
    QString m_current;
};

// The main window, or nullptr before it exists.
MainWindow *mainWindow();

} // namespace ui
