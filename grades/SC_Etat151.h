#pragma once

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/report/Report.h"

namespace report {
class Element;
class FieldText;
class Expression;
} // namespace report

// The grade-entry sheets and the class lists by average. QuickRep1 the term sheet and
// QuickRep2 the year sheet of the teacher's classes (the data module's Affects00, its grade
// lines Note_Lig, the class averages Query1); QuickRep5 the pupils of the classes in classes3
// with an average column (the form's own eleves, last year's averages through Query2).
class TSC_Etat151
{
public:
    TSC_Etat151();
    ~TSC_Etat151();

    // The class averages of the subject in the current assignment's class.
    db::Query Query1;
    // The pupils of the current class of classes3, with the lookup MA from Query2.
    db::Table eleves;
    db::Query Query2;

    report::Report QuickRep1;
    report::Report QuickRep2;
    report::Report QuickRep5;

    enum class Sheet { TermEmpty, TermFilled, YearEmpty, YearFilled };
    // Binds and shows the cells of a sheet for the term selected (1 to 3).
    void prepareSheet(Sheet sheet, int term);

    // The average column of the class lists: its heading (g1), field (g2) and the footer
    // expression (g3).
    void setAverageColumn(const QString &heading, const QString &field,
                          const QString &expression);
    // Query2 over the results of the year folder given (Windows-style, through the path
    // resolver and an attached folder); opens eleves. Throws db::Error when it cannot.
    void openLastYear(const QString &yearFolder);
    void closePupils();

private:
    void buildTermSheet();
    void buildYearSheet();
    void buildClassList();
    void elevesCalcFields(db::Dataset &pupils);

    struct Cell
    {
        report::Element *element;
        int term;         // 0: not a term's
        bool classAverage;
    };
    // Term sheet: pupil cells by column, the class-average cells, the annual column.
    QList<report::FieldText *> m_termCells;
    QList<report::FieldText *> m_termAverages;
    QList<report::Element *> m_annual;
    // Year sheet.
    QList<Cell> m_yearCells;
    report::Label *m_termTitle = nullptr;
    report::Label *m_g1 = nullptr;
    report::FieldText *m_g2 = nullptr;
    report::Expression *m_g3 = nullptr;
};
