/*
 * Builds the text of the pupils-present query and writes the values the registers depend on: entry
 * dates and register numbers. Both writing functions walk a query row by row, update by pupil code
 * (Mat) or by rowid, and call step after each row so that a gauge can follow. When both are
 * wanted, recomputeEntryDates has to come first, because the orders used by renumber start with
 * DateEntree.
 */
#include "pupils/Registers.h"

#include "data/PupilRules.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

namespace pupils::registers {

QDate cutDate(int ann1)
{
    return QDate(ann1, 10, 1);
}

QString orderLine(Order order)
{
    // Both orders group by entry date, level and class; the second puts PSys ahead of the names,
    // so each regime forms its own alphabetical run within a class.
    return order == Order::ClassAlphabetic
               ? QStringLiteral("Order By DateEntree, PNiv, PNumclass, Nom, Prenom")
               : QStringLiteral("Order By DateEntree, PNiv, PNumclass, PSys, Nom, prenom");
}

QString sqlOf(const QStringList &octobre, const QStringList &extra)
{
    // Extra lines go last, where an Order By is valid, and the line break keeps the last word of
    // one line apart from the first of the next.
    return (octobre + extra).join(QLatin1Char('\n'));
}

int renumber(db::Database &school, const QStringList &octobre1, Order order, int ann1,
             const std::function<void()> &step)
{
    db::Transaction transaction = school.transaction();
    db::Query rows(&school, sqlOf(octobre1, {orderLine(order)}));
    rows.setParam(QStringLiteral("dt"), cutDate(ann1));
    rows.open();
    int k = 0;
    for (rows.first(); !rows.eof(); rows.next()) {
        // Counted before use, so numbers start at 1 and have no gaps; an empty query returns 0.
        ++k;
        const QVariantMap values{{QStringLiteral("k"), k},
                                 {QStringLiteral("mat"), rows.field(QStringLiteral("Mat")).value()}};
        school.execSql(QStringLiteral("update Eleves set Ordre=:k where Mat=:mat"), values);
        // A code can have several departures, so the subquery picks one rowid, the lowest by
        // NumSortie then NL. A code with no departure yields no rowid and the update touches
        // nothing.
        school.execSql(QStringLiteral("update Sorties set Ordre=:k where rowid=(select rowid "
                                      "from Sorties where Mat=:mat order by NumSortie, NL "
                                      "limit 1)"),
                       values);
        if (step)
            step();
    }
    rows.close();
    transaction.commit();
    return k;
}

void recomputeEntryDates(db::Database &school, int ann1, const QDate &schoolStart,
                         const std::function<void()> &step)
{
    db::Transaction transaction = school.transaction();
    const QDate pupilsDate = data::defaultEntryDate(ann1, schoolStart);
    db::Query pupils(&school, QStringLiteral("select Mat from Eleves"));
    pupils.open();
    // First pass: every pupil gets the default date, which also clears what an earlier run wrote.
    // The admissions pass must come after it, since it overwrites this date.
    for (pupils.first(); !pupils.eof(); pupils.next()) {
        school.execSql(QStringLiteral("update Eleves set DateEntree=:d where Mat=:mat"),
                       {{QStringLiteral("d"), pupilsDate},
                        {QStringLiteral("mat"), pupils.field(QStringLiteral("Mat")).value()}});
        if (step)
            step();
    }
    // Admissions proper on or after 1 October, in their order: the last one of a code wins
    // for the pupil, the first one for a departure.
    const QString admissions = QStringLiteral(
        "from Entrees where Sys0=0 and DateEntree>=:cut");
    db::Query admitted(&school, QStringLiteral("select Mat, DateEntree ") + admissions
                                    + QStringLiteral(" order by NumEntree, Nl"));
    admitted.setParam(QStringLiteral("cut"), cutDate(ann1));
    admitted.open();
    for (admitted.first(); !admitted.eof(); admitted.next()) {
        school.execSql(QStringLiteral("update Eleves set DateEntree=:d where Mat=:mat"),
                       {{QStringLiteral("d"), admitted.field(QStringLiteral("DateEntree")).value()},
                        {QStringLiteral("mat"), admitted.field(QStringLiteral("Mat")).value()}});
        if (step)
            step();
    }
    db::Query departures(&school, QStringLiteral("select rowid as Rid, Mat from Sorties"));
    departures.open();
    for (departures.first(); !departures.eof(); departures.next()) {
        // The same conditions as the pass above, limited to the first admission. If a code has
        // admission 3 on 5 October and admission 8 on 12 January, the pupil ends with 12 January
        // and his departures with 5 October.
        const QVariant admittedOn = school.scalar(
            QStringLiteral("select DateEntree ") + admissions
                + QStringLiteral(" and Mat=:mat order by NumEntree, Nl limit 1"),
            {{QStringLiteral("cut"), cutDate(ann1)},
             {QStringLiteral("mat"), departures.field(QStringLiteral("Mat")).value()}});
        // Without such an admission the departure takes the school start as given, or null when
        // that date is not valid.
        const QVariant date = admittedOn.isNull()
                                  ? (schoolStart.isValid() ? QVariant(schoolStart) : QVariant())
                                  : admittedOn;
        // Addressed by rowid, not by code, so each departure of a pupil is written on its own
        // turn.
        school.execSql(QStringLiteral("update Sorties set DateEntree=:d where rowid=:rid"),
                       {{QStringLiteral("d"), date},
                        {QStringLiteral("rid"), departures.field(QStringLiteral("Rid")).value()}});
        if (step)
            step();
    }
    transaction.commit();
}

int entryDateSteps(db::Database &school)
{
    const auto count = [&school](const char *table) {
        // A table name cannot be a bound parameter, so it is put into the text; only the literals
        // below reach it.
        return school.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
            .toInt();
    };
    // Pupils count twice, once for the date pass and once for the renumbering that follows: 300
    // pupils, 20 admissions and 10 departures give 630.
    return 2 * count("Eleves") + count("Entrees") + count("Sorties");
}

} // namespace pupils::registers
