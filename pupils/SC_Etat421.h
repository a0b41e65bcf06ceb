#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

// The letters asking previous schools for their pupils' school files, and the summons of a
// pupil's parents. QuickRep1: one letter per previous middle school with its pupils admitted
// here (Query1 the schools, Query2 the pupils of each); QuickRep2: one letter for the
// admissions as the caller filtered them; QuickRep3: the summons, two copies side by side, for
// the pupils of eleves as the caller filtered them. The caller fills the labels "An1" and "An2"
// (the school year of the letters) and, for the summons, "Num1"/"Num2" (number), "Edit2"/
// "Edit20" (time), "Edit3"/"Edit30" (reason), "Fils1"/"Fils2" (son or daughter).
class TSC_Etat421
{
public:
    TSC_Etat421();

    db::Query Query1;
    db::Query Query2;
    db::DataSource S_Query1;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep3;

    // Sets a label of every page that has it.
    void setText(const QString &label, const QString &text);

private:
    void buildRequests();
    void buildRequest();
    void buildSummons();
};

namespace pupils {
// "طلب ملف" of the admissions window: the school year asked, then the letters to every
// previous school of the admissions.
void printFileRequests(QWidget *parent);
// "طلب فردي": the school year asked, then the letter for the admissions as the window left
// them (the one selected).
void printFileRequest(QWidget *parent);
// "إستدعاء" of the pupil file: the summons dialog, the dates stored in the print-date record,
// then the summons of the current pupil; the pupils get back their filter and pupil.
void printSummons(QWidget *parent);
} // namespace pupils
