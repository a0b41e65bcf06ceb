/*
 * Turns a teacher's timetable into the class labels and check boxes of an absence or lateness row.
 * offerTeacherHours picks the case and, for a single day, has dayClasses filter the view, copy its
 * rows into eight slots and lift the filter again. The row and boxes are written only once that
 * array is complete. Nothing here opens the view, puts the row into edit mode or posts it.
 */
#include "staff/DayClasses.h"

#include "data/Timetable.h"
#include "platform/db/Db.h"
#include "platform/ui/Interaction.h"

#include <QCheckBox>
#include <QDate>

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
            // Hour 1 fills slot 0 and hour 8 slot 7; hour 0 or 9 would index outside the array.
            // When two rows share an hour, the later one wins.
            if (hour < 1 || hour > 8)
                continue;
            classes[size_t(hour - 1)] = view.field(QStringLiteral("Class")).asString();
        }
    } catch (...) {
        // clearFilter swallows its own database error, so the exception rethrown here is still the
        // one that stopped the reading.
        clearFilter(view);
        throw;
    }
    clearFilter(view);
    return classes;
}

bool offerTeacherHours(db::Dataset *member, db::Dataset &row,
                       const std::array<QCheckBox *, 8> &boxes, db::Table *timetable,
                       const QDate &day, QWidget *parent)
{
    if (!member || !member->isActive() || member->field(QStringLiteral("Nature")).asInteger() != 1)
        return false;
    const auto label = [&row](int i) -> db::Field & {
        return row.field(QStringLiteral("C") + QString::number(i + 1));
    };
    if (day.isValid()) {
        // The day's classes are read before anything of the row changes: a timetable that
        // cannot be read leaves the row's classes and the boxes as they were.
        std::array<QString, 8> classes;
        if (timetable) {
            try {
                classes = dayClasses(*timetable, data::timetableDay(day));
            } catch (const db::Error &e) {
                ui::interaction().error(timetableErrorMessage(e.message()), parent);
                // True says that the member is a teacher, not that his hours were filled.
                return true;
            }
        }
        for (int i = 0; i < 8; ++i) {
            if (classes[size_t(i)].isEmpty())
                label(i).clear();
            else
                label(i).setAsString(classes[size_t(i)]);
            boxes[size_t(i)]->setEnabled(!label(i).isNull());
        }
    } else {
        for (int i = 0; i < 8; ++i) {
            label(i).setAsString(QStringLiteral("X"));
            boxes[size_t(i)]->setEnabled(true);
        }
    }
    return true;
}

QString timetableErrorMessage(const QString &reason)
{
    return QString::fromUtf8("تعذر قراءة جدول التوقيت : ") + reason;
}

} // namespace staff
