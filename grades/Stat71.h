#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/Form.h"

class QPushButton;
class QRadioButton;
class TSC_Etat811;

namespace ui {
class DbGrid;
}

// The evolution of the first-years' averages against their admission average, or of the
// repeaters' against last year's: the term, the levels and classes, print and close.
class TStat71 : public ui::Form
{
    Q_OBJECT

public:
    explicit TStat71(QWidget *parent = nullptr);
    ~TStat71() override;

    // The report form the window prints on (made and released by the caller).
    void setReport(TSC_Etat811 *report) { m_report = report; }

    // Statis11Click's and Statis12Click's preparations (after the term is preselected).
    void setUpFirstYear();
    void setUpRepeaters(const QString &previousYearFolder);
    // Checks the term of month.
    void preselectTerm(int month);
    // The chosen term 1 to 3, or 4 for the general average.
    int term() const;
    QString termCaption() const;

    // Rebuilds the counting queries for the chosen term and the window's mode, then reopens
    // them and the classes so that the lookups follow.
    void rebuildQueries();
    void BitBtn1Click();

    // "Madm7" (first-years) or "AMA" (repeaters).
    QString ModeStat;

    db::Table Divs;
    db::Table Classes;
    db::Query Query6;
    db::Query Query7;
    db::Query Query8;
    db::Query Query1;
    db::DataSource S_Divs;
    db::DataSource S_Classes;

    QRadioButton *Trim[4] = {};
    ui::DbGrid *DBGrid1 = nullptr;
    ui::DbGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void ClassesCalcFields(db::Dataset &classes);
    TSC_Etat811 *m_report = nullptr;
};
