/*
 * Drives one start of the program without a user and reports its milestones on the error output.
 * An event filter on each watched window waits for its first paint, then a zero-delay timer acts
 * once control is back in the event loop: the dialog is filled in and confirmed, the main window
 * is closed. The probe has to live until both have happened.
 */
#include "shell/StartProbe.h"

#include "shell/AB1.h"
#include "platform/ui/DbChoice.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>

namespace shell {

namespace {

void say(const char *milestone)
{
    std::fprintf(stderr, "%s\n", milestone);
    std::fflush(stderr);
}

} // namespace

std::unique_ptr<StartProbe> StartProbe::fromEnvironment()
{
    if (!qEnvironmentVariableIsSet("VESKAN_START_PROBE"))
        return nullptr;
    QString code = qEnvironmentVariable("VESKAN_START_PROBE");
    if (code == QLatin1String("-"))
        code.clear();
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<StartProbe>(new StartProbe(code));
}

StartProbe::StartProbe(const QString &code)
    : m_code(code)
{
}

void StartProbe::watchDialog(TAB1 *dialog)
{
    m_dialog = dialog;
    dialog->installEventFilter(this);
}

void StartProbe::watchMain(QWidget *main)
{
    m_main = main;
    main->installEventFilter(this);
}

bool StartProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // One paint is enough: without this each repaint would repeat the milestone and the clicks.
    watched->removeEventFilter(this);
    // The rest of the window is painted in the same pass: told once the pass is over.
    if (watched == m_dialog) {
        // Passing this as the context drops the pending call if the probe is destroyed first.
        QTimer::singleShot(0, this, [this] {
            say("dialog");
            const QList<QRadioButton *> modules =
                m_dialog->DBRadioGroup1->findChildren<QRadioButton *>();
            if (!modules.isEmpty())
                modules.first()->click();
            m_dialog->edit1->setText(m_code);
            m_dialog->BitBtn1->click();
        });
    } else if (watched == m_main) {
        QTimer::singleShot(0, this, [this] {
            say("main");
            m_main->close();
        });
    }
    return false;
}

} // namespace shell
