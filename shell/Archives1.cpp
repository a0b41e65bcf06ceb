/*
 * Asks for a school year and reopens the program's database on that year's folder. BitBtn1Click()
 * probes the folder with isArchive() before it closes anything, then switches Data1->Data over; if
 * that throws, it returns to the current year's folder. The exit buttons and ModeArchive change
 * only after the opening has succeeded. Edit1Change() and eventFilter() share m_jumped to handle
 * the automatic move between the two year boxes.
 */
#include "shell/Archives1.h"

#include "data/Data1.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/sys/Paths.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/DataCopies.h"
#include "shell/Home1.h"
#include "shell/Main1.h"
#include "shell/PrintDate.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

const char *const unreachable = "تعذر الوصول إلى هذا الأرشيف";

} // namespace

TArchives1::TArchives1(QWidget *parent)
    : YearDialog(s("Archives1"), s("أرشيف"), parent)
{
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    Edit2->installEventFilter(this);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, {}, ui::ModalResult::Cancel);
}

void TArchives1::Edit1Change()
{
    // Four characters complete a year such as 2019. A change made while the second box has the
    // focus is no jump and leaves the mark alone.
    if (Edit1->text().size() == 4 && !Edit2->hasFocus()) {
        Edit2->setFocus();
        // Qt may not grant the focus at once, for instance in an inactive window, so the mark
        // follows the actual result.
        m_jumped = Edit2->hasFocus();
    }
}

bool TArchives1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit2 && m_jumped) {
        if (event->type() == QEvent::FocusOut) {
            m_jumped = false;
        } else if (event->type() == QEvent::KeyPress) {
            // Only the first key after the jump is examined; a later Tab leaves the box as usual.
            m_jumped = false;
            const auto *key = static_cast<QKeyEvent *>(event);
            // The user's own Tab after "2019" lands where the jump already took him.
            if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
                return true;
        }
    }
    return YearDialog::eventFilter(watched, event);
}

bool TArchives1::isArchive(const QString &folder)
{
    const QString file = sys::resolvePath(folder + s("\\school.db"));
    // Tested before db::Database is involved, so a year without a file is refused without an
    // attempt to open it.
    if (!QFileInfo(file).isFile())
        return false;
    try {
        // A separate database object under its own name, so the school's open one is not disturbed
        // by the probe.
        db::Database year(s("archive"), folder);
        year.open();
        const bool found = year.tableExists(s("Societe"));
        year.close();
        return found;
    } catch (const db::Error &) {
        // A file that cannot be opened or read counts as no archive.
        return false;
    }
}

void TArchives1::BitBtn1Click()
{
    if (!checkTypedYear())
        return;
    const QString folder = shell::yearFolder(Main1->Memo1, Edit1->text(), Edit2->text());
    if (!isArchive(folder)) {
        ui::interaction().message(s(unreachable), ui::Icon::None, {ui::Button::Ok}, this);
        return;
    }
    TData1 &d = *Data1;
    try {
        // The neutral state is taken while the present database is still open, and the folder is
        // changed only between close() and open().
        Main1->Desactive();
        d.Data.close();
        d.Data.setFolder(folder);
        d.Data.open();
        Main1->Opendata(this);
        shell::storePrintDate(QDate::currentDate());
    } catch (const std::exception &e) {
        // Back on the current year, and the user is told why the past one did not open.
        const QString why = ui::errorText(e);
        // The neutral state is taken on the current year: the past one may not even open.
        ui::runGuarded(
            [&d] {
                d.Data.close();
                d.Data.setFolder(Main1->dataFolder());
                d.Data.open();
                Main1->Desactive();
                Main1->Opendata();
            },
            this);
        ui::interaction().message(s(unreachable) + s("\n") + why, ui::Icon::Error,
                                  {ui::Button::Ok}, this);
        // No modal result is set on this path, so the dialog stays open for another year.
        return;
    }
    if (Home1)
        Home1->showArchive();
    // The exit buttons now bring the current year back instead of quitting.
    Main1->pointExitButtons(s("       خروج من الأرشيف     "), s("retour"));
    ui::interaction().message(s("تم تحضير الأرشيف"), ui::Icon::Confirmation, {ui::Button::Ok},
                              this);
    Main1->ModeArchive = 1;
    setModalResult(ui::ModalResult::Ok);
}
