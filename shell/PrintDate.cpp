/*
 * Writes the date into the single IMP record, adding that record when the table is empty, and
 * tries a second time only when the first attempt meets a changed record.
 */
#include "shell/PrintDate.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"

namespace shell {

bool storePrintDate(const QDate &date)
{
    db::Table &imp = Data1->IMP;
    for (int attempt = 1;; ++attempt) {
        try {
            if (!imp.isActive())
                imp.open();
            // A working folder without its one record gets it back rather than no date.
            if (imp.isEmpty())
                imp.append();
            else
                imp.edit();
            imp.field(QStringLiteral("DateImp")).setAsDate(date);
            imp.post();
            return true;
        } catch (const db::Error &e) {
            // The unfinished edit is dropped before the retry or the warning, so a second attempt
            // starts with a new edit and the table is not left in editing.
            if (imp.isActive() && imp.isEditing())
                imp.cancel();
            if (attempt == 1 && dynamic_cast<const db::RecordChanged *>(&e))
                continue;
            ui::interaction().warning(
                QString::fromUtf8("تعذر حفظ تاريخ الطباعة، تبقى الطباعة بالتاريخ المحفوظ سابقا.")
                + QLatin1Char('\n') + e.message());
            return false;
        }
    }
}

} // namespace shell
