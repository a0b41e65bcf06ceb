#pragma once

#include "platform/db/Table.h"
#include "platform/report/Report.h"

#include <QHash>
#include <QList>
#include <QStringList>

// The timetable cards of the general report, four across an A4 page: one card per teacher
// (kind Teachers), class (Classes) or room (ordinary or specialised rooms). Each document
// writes its cards into its work table (servs1, servs2 or servs3) and the five day rows of
// each card into XTmp3, then prints them.
class TTemps1
{
public:
    enum class Kind { Teachers, Classes, OrdinaryRooms, SpecialisedRooms };

    explicit TTemps1(Kind kind);
    ~TTemps1();

    // Fills the work tables (in one transaction) and lays the cards out.
    void fill();
    void preview();

    // The blank cards put before count cards so that the cards fill rows of four.
    static int blankCards(int count);

    // QuickRep1 teachers, QuickRep2 classes, QuickRep3 rooms.
    report::Report page;
    // The card table, in card order.
    db::Table cards;

private:
    void fillTeachers();
    void fillClasses();
    void fillRooms();
    // Five day rows per card, then each slot's two texts at its day and hour.
    void fillDays(const QString &key, db::Dataset &view, const QStringList &viewKeys,
                  const QString &cardKey, const QStringList &cardFields);
    void readDays();
    void cardBeforePrint(bool &print);
    QString cardKeyOf(db::Dataset &row) const;

    Kind m_kind;
    report::Band *m_card = nullptr;
    // The texts of each card: key → day (2 to 6) → M1..M8 then S1..S8.
    QHash<QString, QHash<int, QStringList>> m_days;
};
