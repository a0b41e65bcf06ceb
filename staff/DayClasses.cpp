#include "staff/DayClasses.h"

#include "platform/db/Db.h"

namespace staff {

namespace {

void clearFilter(db::Table &view)
{
    try {
        view.setFilter(QString());
    } catch (const db::Error &) {
        // an empty filter is always accepted; nothing to undo
    }
}

} // namespace

std::array<QString, 8> dayClasses(db::Table &view, int day)
{
    std::array<QString, 8> classes;
    try {
        view.setFilter(QStringLiteral("J=") + QString::number(day));
        view.refresh();
        for (view.first(); !view.eof(); view.next()) {
            const int hour = int(view.field(QStringLiteral("H")).asInteger());
            if (hour < 1 || hour > 8)
                continue;
            classes[size_t(hour - 1)] = view.field(QStringLiteral("Class")).asString();
        }
    } catch (...) {
        clearFilter(view);
        throw;
    }
    clearFilter(view);
    return classes;
}

QString timetableErrorMessage(const QString &reason)
{
    return QString::fromUtf8("تعذر قراءة جدول التوقيت : ") + reason;
}

} // namespace staff
