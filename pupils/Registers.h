#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Database;
}

// The registers and the list of pupils present on 1 October: the text of the pupils-present
// query (the main window's Octobre1 and Octobre2), the renumbering of the register numbers and
// the recomputation of the entry dates. Each writing step runs in one transaction.
namespace pupils::registers {

// 1 October of the school year starting in ann1: the cut of the registers.
QDate cutDate(int ann1);

// The orders the renumbering follows.
enum class Order {
    ClassAlphabetic,       // "ترتيب حسب المستوى - القسم - أبجدي"
    ClassRegimeAlphabetic, // "ترتيب حسب المستوى - القسم - النظام - أبجدي"
};
QString orderLine(Order order);

// The query text: the lines of octobre, then extra lines.
QString sqlOf(const QStringList &octobre, const QStringList &extra = {});

// Gives every row of the pupils-present query (octobre1 in order) its register number 1, 2,
// 3 ...: the pupil with that code, and the first departure with it. step runs after each row.
// Returns the number of rows. Writes nothing else.
int renumber(db::Database &school, const QStringList &octobre1, Order order, int ann1,
             const std::function<void()> &step = {});

// Recomputes the entry dates before a list of 1 October: every pupil the later of 1 September
// and the school start, a pupil admitted on or after 1 October his admission's date, every
// departure the school start or its admission's date. step runs after each record written.
void recomputeEntryDates(db::Database &school, int ann1, const QDate &schoolStart,
                         const std::function<void()> &step = {});

// What the gauge of the list counts: twice the pupils, plus the admissions and departures.
int entryDateSteps(db::Database &school);

} // namespace pupils::registers
