#include "shell/ClosingRows.h"

#include "platform/db/Db.h"
#include "platform/db/StoreTogether.h"
#include "platform/db/Typing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QWidget>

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

bool storeUserRowsOnClose(const QList<db::Dataset *> &rows, QWidget *window)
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
        const QString title = window ? window->windowTitle().trimmed() : QString();
        const QString where = title.isEmpty() ? QStringLiteral("هذه النافذة")
                                              : QStringLiteral("«%1»").arg(title);
        ui::interaction().warning(
            QStringLiteral("لم يحفظ ما أدخلته في %1، فبقيت النافذة مفتوحة:").arg(where)
                + QLatin1Char('\n') + ui::errorText(e)
                + QStringLiteral("\nصحح ما أدخلته أو ألغه، ثم أعد المحاولة."),
            window);
        return false;
    }
    return true;
}

} // namespace shell
