#pragma once

#include <QObject>

#include <memory>

class TAB1;
class QWidget;

namespace shell {

// The benchmark's view of the start (tools/bench, `bench start`). With VESKAN_START_PROBE set,
// the program writes "dialog" on its error output once the start dialog is painted, chooses the
// school module and presses OK with the code the variable holds ("-" for an empty code, as the
// demo school has), writes "main" once the main window is painted, and closes it. Nothing
// happens without the variable.
class StartProbe : public QObject
{
public:
    // Null when the variable is not set.
    static std::unique_ptr<StartProbe> fromEnvironment();

    void watchDialog(TAB1 *dialog);
    void watchMain(QWidget *main);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit StartProbe(const QString &code);

    QString m_code;
    TAB1 *m_dialog = nullptr;
    QWidget *m_main = nullptr;
};

} // namespace shell
