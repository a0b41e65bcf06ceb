/*
 * Settles rows still in edit when a window closes. One function handles a single row and reports
 * refusal by throwing; the other handles several rows inside one StoreTogether and reports refusal
 * by returning false.
 */
#include "shell/ClosingRows.h"

#include "platform/db/Db.h"
#include "platform/db/StoreTogether.h"
#include "platform/db/Typing.h"
#include "platform/ui/Form.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

namespace shell {

void storeUserRow(db::Dataset &rows)
{
    if (!rows.isActive() || !rows.isEditing())
        return;
    // A new master with a detail the user wrote in is his record too, stored master first.
    if (db::recordHoldsUserInput(rows)) {
        // A false return becomes an Abort, so a caller cannot carry on closing as if the row were
        // stored.
        if (!db::storeUserRecords({&rows}))
            throw db::Abort();
    } else {
        rows.cancel();
    }
}

bool storeUserRowsOnClose(const QList<db::Dataset *> &rows, ui::Form &window)
{
    db::StoreTogether together;
    try {
        if (!db::storeUserRecords(rows)) {
            together.undo();
            return false;
        }
        // Reached only when storeUserRecords returned true; the other ways out call undo first.
        together.commit();
    } catch (const db::Abort &) {
        together.undo();
        return false;
    } catch (const std::exception &e) {
        together.undo();
        ui::interaction().warning(
            window.notStoredText(ui::errorText(e), QStringLiteral("فبقيت النافذة مفتوحة")),
            &window);
        return false;
    }
    return true;
}

} // namespace shell
