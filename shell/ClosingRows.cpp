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
    if (db::hasUserInput(rows))
        rows.post();
    else
        rows.cancel();
}

bool storeUserRowsOnClose(const QList<db::Dataset *> &rows, ui::Form &window)
{
    db::StoreTogether together;
    try {
        for (db::Dataset *d : rows) {
            if (!d->isActive() || !db::hasUserInput(*d))
                continue;
            together.add(*d);
            d->post();
        }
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
