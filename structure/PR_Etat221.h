#pragma once

#include "platform/report/Report.h"

#include <QStringList>

// The rooms table (QuickRep1, A4 portrait), the pupils present by class, regime and sex
// (QuickRep2) and the pupils' movement with its section cover and the observations (A3:
// QuickRep3 on one sheet; A4: QuickRep11, the cover, then QuickRep12).
class TPR_Etat221
{
public:
    explicit TPR_Etat221(bool a3);

    // The movement pages, with the comment's lines in the observations box.
    void buildMovement(const QStringList &comment);

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report movementCover;
    report::Report movement;
    report::CompositeReport movementDocument;

private:
    void buildRooms();
    void buildPresent(bool a3);
    bool m_a3;
};
