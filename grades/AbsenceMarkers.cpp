// The grade sheets' absence markers on a grade line.
#include "grades/AbsenceMarkers.h"

#include "platform/db/Db.h"

namespace grades {

void setAbsenceMarker(db::Dataset &lines, int term, bool firstTest, const QString &marker)
{
    const QString n = QString::number(term);
    const QString kind = firstTest ? QStringLiteral("B") : QStringLiteral("C");
    lines.edit();
    lines.field(kind + n).setValue(0.0);
    lines.field(QStringLiteral("Abs") + n + kind)
        .setValue(marker.isEmpty() ? QVariant() : QVariant(marker));
    lines.post();
}

} // namespace grades
