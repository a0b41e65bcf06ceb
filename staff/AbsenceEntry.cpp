#include "staff/AbsenceEntry.h"

#include "platform/db/Db.h"
#include "platform/ui/Form.h"
#include "platform/ui/OwnSave.h"
#include "platform/ui/Interaction.h"
#include "staff/AbsDiag1.h"
#include "staff/RdtDiag1.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The row stored on OK; a refused store is said and drops the row, so nothing is half kept.
bool finish(db::Dataset &rows, int result, QWidget *parent)
{
    if (result != ui::ModalResult::Ok) {
        if (rows.isEditing())
            rows.cancel();
        return false;
    }
    try {
        // A new member's row is stored with him, the member first by the file's own save,
        // never under a number he does not hold yet.
        auto *file = parent ? qobject_cast<ui::Form *>(parent->window()) : nullptr;
        if (!db::storeRow(rows, file ? ui::ownSaves(*file) : db::SaveOf{})) {
            if (rows.isEditing())
                rows.cancel(); // the member's save said why
            return false;
        }
        return true;
    } catch (const db::Error &e) {
        if (rows.isEditing())
            rows.cancel();
        ui::interaction().showError(e.message(), parent);
        return false;
    }
}

// Insert or edit; false when there is no row to change.
bool begin(db::Table &rows, bool newRow, const std::function<void()> &preset)
{
    if (!rows.isActive())
        rows.open();
    if (newRow) {
        rows.insert();
        preset();
        return true;
    }
    // Changing on an empty list would begin a new row instead.
    if (rows.isEmpty())
        return false;
    rows.edit();
    return true;
}

template<typename Dialog>
bool show(Dialog *dialog, db::Table &rows, QWidget *parent)
{
    int result = ui::ModalResult::Cancel;
    try {
        result = dialog->showModal();
    } catch (...) {
        delete dialog;
        if (rows.isEditing())
            rows.cancel();
        throw;
    }
    delete dialog;
    return finish(rows, result, parent);
}

bool confirmDelete(db::Table &rows, const QString &question, QWidget *parent)
{
    if (!rows.isActive() || rows.isEmpty())
        return false;
    if (ui::interaction().message(question, ui::Icon::Confirmation,
                                  {ui::Button::Ok, ui::Button::Cancel}, parent)
        != ui::Button::Ok) {
        return false;
    }
    rows.remove();
    return true;
}

} // namespace

bool enterAbsence(const EntrySources &sources, bool newRow, QWidget *parent, const QDate &today)
{
    db::Table &rows = *sources.rows;
    const bool started = begin(rows, newRow, [&] {
        // The end first: the start's rule then reads a one-day absence.
        rows.field(u("Fin")).setAsDate(today);
        rows.field(u("Debut")).setAsDate(today);
    });
    if (!started)
        return false;
    TAbsDiag1::Sources dialog;
    dialog.absence = sources.rowSource;
    dialog.staff = sources.staff;
    dialog.timetable = sources.timetable;
    dialog.prefers = sources.prefers;
    dialog.societe = sources.societe;
    dialog.today = [today] { return today; };
    dialog.decisionList = sources.decisionList;
    return show(new TAbsDiag1(dialog, parent), rows, parent);
}

bool enterLateness(const EntrySources &sources, bool newRow, QWidget *parent,
                   const QDate &today)
{
    db::Table &rows = *sources.rows;
    if (!begin(rows, newRow, [&] { rows.field(u("DRetard")).setAsDate(today); }))
        return false;
    TRdtDiag1::Sources dialog;
    dialog.lateness = sources.rowSource;
    dialog.staff = sources.staff;
    dialog.timetable = sources.timetable;
    dialog.prefers = sources.prefers;
    dialog.societe = sources.societe;
    return show(new TRdtDiag1(dialog, parent), rows, parent);
}

bool deleteAbsence(db::Table &rows, QWidget *parent)
{
    return confirmDelete(rows, u("هل تريد فعلا حذف هذا التغيب ؟"), parent);
}

bool deleteLateness(db::Table &rows, QWidget *parent)
{
    return confirmDelete(rows, u("هل تريد فعلا حذف هذا التأخر ؟"), parent);
}

} // namespace staff
