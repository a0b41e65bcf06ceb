/*
 * Runs the subject code migration behind a modal gauge window and then refreshes the open tables
 * it touched. The button hands the migration two callbacks, one that sizes the gauge and one that
 * moves it. Only a migration that returns normally closes the window with Ok, and only that result
 * leads to the refresh.
 */
#include "shell/MiseAJour1.h"

#include "data/Data1.h"
#include "platform/db/Quiet.h"
#include "platform/db/Table.h"
#include "platform/ui/Controls.h"
#include "shell/Main1.h"
#include "shell/SubjectMigration.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TMiseAJour1::TMiseAJour1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("MiseAJour1"));
    setWindowTitle(s("Mise à jour"));
    setBorder(Border::Fixed);
    setPosition(Position::ScreenCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    Gauge1 = new ui::Gauge(this);
    Gauge1->setObjectName(s("Gauge1"));
    Gauge1->setMinimumHeight(24);
    layout->addWidget(Gauge1);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(s("MISE A JOUR"), this);
    BitBtn1->setObjectName(s("BitBtn1"));
    BitBtn2 = new QPushButton(s("إلغاء"), this);
    BitBtn2->setObjectName(s("BitBtn2"));
    for (QPushButton *button : {BitBtn1, BitBtn2}) {
        button->setMinimumHeight(32);
        buttons->addWidget(button);
        addColorTarget(button);
    }
    layout->addLayout(buttons);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
    resize(360, 130);
}

void TMiseAJour1::BitBtn1Click()
{
    namespace subjects = shell::subjects;
    BitBtn1->setEnabled(false);
    // Runs on leaving the method, also by an exception, so that after a failure the button can be
    // pressed again with the gauge at zero.
    const auto again = db::quietGuard([this] {
        BitBtn1->setEnabled(true);
        Gauge1->setValue(0);
    });
    Gauge1->setValue(0);
    subjects::Progress progress;
    progress.start = [this](int pupils) {
        // With no pupils the range is still 0 to 1, never empty.
        Gauge1->setRange(0, qMax(pupils, 1));
        Gauge1->setValue(0);
    };
    progress.advance = [this] {
        Gauge1->setValue(qMin(Gauge1->value() + 1, Gauge1->maximum()));
        // With 120 pupils the window repaints at 50 and 100. User input waits meanwhile, so the
        // cancel button cannot act in the middle of the migration.
        if (Gauge1->value() % 50 == 0)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    subjects::migrate(Data1->Data, progress);
    setModalResult(ui::ModalResult::Ok);
}

void TMiseAJour1::formClose(CloseAction &action)
{
    // Hidden and not freed: the window is a local variable of runSubjectCodeMigration, which
    // destroys it.
    action = CloseAction::Hide;
}

namespace shell {

void runSubjectCodeMigration()
{
    {
        TMiseAJour1 window(Main1);
        if (window.showModal() != ui::ModalResult::Ok)
            return;
    }
    // The data module's cursors over what the migration rewrote show it.
    for (db::Dataset *dataset : Data1->datasets()) {
        auto *table = dynamic_cast<db::Table *>(dataset);
        // Datasets that are not tables, and tables not open, have no cursor to refresh.
        if (!table || !table->isActive())
            continue;
        const QString name = table->tableName();
        for (const char *changed : {"Note_Lig", "Affect", "Matieres"}) {
            if (name.compare(s(changed), Qt::CaseInsensitive) == 0)
                table->refresh();
        }
    }
}

} // namespace shell
