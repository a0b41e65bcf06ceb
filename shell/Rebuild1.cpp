/*
 * Shows a small modal window that starts the rebuild of the data folder and follows it on a gauge.
 * The rebuild runs inside the click handler on the interface thread, and its callbacks move the
 * gauge and let the window repaint. Its result or its two kinds of failure come back as an outcome
 * or an exception, which the handler turns into messages.
 */
#include "shell/Rebuild1.h"

#include "platform/ui/Controls.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Interaction.h"
#include "shell/Main1.h"
#include "shell/Rebuild.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Folders read left to right inside the right-to-left message.
QString folderText(const QString &folder)
{
    return sys::shownPath(folder);
}

} // namespace

TRebuild1::TRebuild1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Rebuild1"));
    setWindowTitle(s("إعادة تنظيم الملفات"));
    setBorder(Border::Fixed);
    setPosition(Position::ScreenCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    auto *title = new QLabel(s("إعادة تنظيم الملفات"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont heading = title->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 4);
    title->setFont(heading);
    layout->addWidget(title);

    Gauge1 = new ui::Gauge(this);
    Gauge1->setObjectName(s("Gauge1"));
    // One unit per step that run reports, so the bar is full when the rows are copied back.
    Gauge1->setRange(0, shell::rebuild::gaugeSteps);
    Gauge1->setValue(0);
    Gauge1->setBarColor(Qt::red);
    Gauge1->setMinimumHeight(24);
    layout->addWidget(Gauge1);

    BitBtn1 = new QPushButton(s("إعادة تنظيم الملفات"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("غلـــــــــــــــــق"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        button->setMinimumHeight(32);
        layout->addWidget(button);
        addColorTarget(button);
    }
    setCancelButton(BitBtn2);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [this] { BitBtn2Click(); });
    resize(420, 200);
}

void TRebuild1::BitBtn1Click()
{
    namespace rebuild = shell::rebuild;
    // Both buttons stay disabled while run works, so neither a second rebuild nor a close can be
    // started from them.
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(false);
    rebuild::Progress progress;
    progress.step = [this] {
        // Capped at the maximum: a step beyond 12 would leave the bar at 12.
        Gauge1->setValue(qMin(Gauge1->value() + 1, Gauge1->maximum()));
        // run does not return to the event loop, so the gauge is repainted from here. User input
        // is held back, which keeps clicks and keys from reaching the window halfway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    progress.reset = [this] { Gauge1->setValue(0); };
    ui::Interaction &ask = ui::interaction();
    bool done = false;
    try {
        const rebuild::Outcome outcome =
            rebuild::run(Main1->Memo1, QDateTime::currentDateTime(), progress);
        if (outcome.safetyCopyKept) {
            ask.message(s("تمت إعادة تنظيم الملفات، لكن فحص قاعدة البيانات وجد خللا:\n%1\n"
                          "النسخة الاحتياطية محفوظة في:\n%2")
                            .arg(outcome.integrity, folderText(outcome.safetyCopy)),
                        ui::Icon::Warning, {ui::Button::Ok}, this);
        }
        // Also set after the integrity warning, because the rebuilt data is stored by then. After
        // a failure it stays false and the window remains open for another try.
        done = true;
    } catch (const rebuild::SafetyCopyFailed &e) {
        Gauge1->setValue(0);
        ask.message(s("L'Opération a Echouée !\n") + e.reason, ui::Icon::Error,
                    {ui::Button::Ok}, this);
    } catch (const rebuild::Failed &e) {
        // The steps already shown were not kept, so the gauge starts again from 0.
        Gauge1->setValue(0);
        ask.message(s("تعذرت إعادة تنظيم الملفات، ولم يتغير شيء في البيانات:\n%1\n"
                      "النسخة الاحتياطية محفوظة في:\n%2")
                        .arg(e.reason, folderText(e.safetyCopy)),
                    ui::Icon::Error, {ui::Button::Ok}, this);
    }
    BitBtn1->setEnabled(true);
    BitBtn2->setEnabled(true);
    if (done)
        close();
}

void TRebuild1::BitBtn2Click()
{
    close();
}

void TRebuild1::formClose(CloseAction &action)
{
    // Hiding is enough: the window is a local of showRebuild and is destroyed when that function
    // returns.
    action = CloseAction::Hide;
}

namespace shell {

void showRebuild(QWidget *parent)
{
    TRebuild1 window(parent);
    window.showModal();
}

} // namespace shell
