#pragma once

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "pupils/MonthlyStatement.h"

// The monthly detailed statement of present pupils and the blank pupil information sheet:
// QuickRep2 model 1 (classes with repeaters), QuickRep5 model 2 (levels; Model2 adds the
// primary schools), QuickRep3 and QuickRep4 model 3 (the month's movement and the levels, then the
// primary schools; QRCompositeReport1 holds both), QuickRep1 the information sheet.
class TSC_Etat001
{
public:
    TSC_Etat001();

    db::Query Classes1;
    db::Query Levels2;
    db::Query Levels3;
    db::Query Schools2;
    db::Query Schools4;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;
    report::Report QuickRep4;
    report::Report QuickRep5;
    report::CompositeReport QRCompositeReport1;
    // Model 2's primary schools, on the page after its levels.
    report::Report Schools5;
    report::CompositeReport Model2;

    // The month's name and its year in the titles of every model.
    void setMonth(const QString &name, int year);
    // The movement grid of model 3 (labels A1..E10).
    void setGrid(const pupils::monthly::Grid &grid);
    // Opens the queries of the models.
    void open();
};
