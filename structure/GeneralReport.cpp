/*
 * Runs the prints of the general report one document at a time, or gathers them in wholeReport. A
 * print function builds its form and passes it to show, which previews it or, while gathered is
 * set, appends its pages to that list. showPupilsMovement and showLanguages open a modal window
 * instead, so wholeReport does not call them.
 */
#include "structure/GeneralReport.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "shell/Main1.h"
#include "structure/ElevPres1.h"
#include "structure/Langues1.h"
#include "structure/PR_Etat221.h"
#include "structure/PR_Etat271.h"
#include "structure/PR_Etat301.h"
#include "structure/PR_Etat611.h"
#include "structure/Temps1.h"
#include "structure/page1.h"

namespace genreport {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// While the whole report is gathered, the documents' pages go there instead of a preview.
QList<report::Page> *gathered = nullptr;

// The pages are taken at once because the callers' forms are local and gone when they return.
void show(report::Report &form)
{
    if (gathered)
        *gathered += form.pages();
    else
        form.preview();
}

void show(report::CompositeReport &document)
{
    if (gathered)
        *gathered += document.pages();
    else
        document.preview();
}

void openPrintDate()
{
    if (!Data1->IMP.isActive())
        Data1->IMP.open();
}

// A filter on a data module's dataset for one print, cleared whatever happens.
class FilterFor
{
public:
    FilterFor(db::Dataset &dataset, const QString &filter)
        : m_dataset(dataset)
    {
        m_dataset.setFilter(filter);
        m_dataset.setFiltered(true);
    }
    // The filter is emptied, not put back to an earlier one, so two of these must not nest on the
    // same dataset.
    ~FilterFor() { m_dataset.setFilter(QString()); }
    FilterFor(const FilterFor &) = delete;
    FilterFor &operator=(const FilterFor &) = delete;

private:
    db::Dataset &m_dataset;
};

} // namespace

// Sets no filter of its own; wholeReport calls it with the subjects already filtered.
void printServiceSheet(bool a3)
{
    openPrintDate();
    TPR_Etat301 form(a3);
    show(form.QuickRep1);
}

void printStaffList(bool a3)
{
    TPR_Etat611 form(a3);
    form.fill();
    show(form.QuickRep1);
}

void printPupilsPresent(bool a3)
{
    TData1 &d = *Data1;
    openPrintDate();
    d.Eleve.open();
    if (!a3 && Main1) {
        Main1->CalculeNormale();
    }
    d.classes3.close();
    // The sort order is changed while the table is closed, and it reopens by Niv, then Numclass.
    d.classes3.setIndexFieldNames(s("Niv;Numclass"));
    d.classes3.open();
    TPR_Etat221 form(a3);
    show(form.QuickRep2);
    d.Eleve.close();
}

void showPupilsMovement(bool a3)
{
    openPrintDate();
    TElevPres1 window(Main1);
    // Without this the format stays 0 and the window's print button does nothing.
    window.ModeFormat = a3 ? 3 : 4;
    window.showModal();
}

void showLanguages(bool a3)
{
    TData1 &d = *Data1;
    TLangues1 window(Main1);
    window.ModeFormat = a3 ? 3 : 4;
    d.Langues.open();
    d.Sub_Divs.open();
    // An empty table has no row to edit; otherwise the label is set on the first row alone.
    if (!d.Sub_Divs.isEmpty()) {
        d.Sub_Divs.first();
        d.Sub_Divs.edit();
        d.Sub_Divs.field(s("Label")).setAsString(s("متوسط"));
        d.Sub_Divs.post();
    }
    try {
        window.showModal();
    } catch (...) {
        d.Langues.close();
        d.Sub_Divs.close();
        throw;
    }
    d.Langues.close();
    d.Sub_Divs.close();
}

void printOfficialTimetables(bool a3)
{
    TData1 &d = *Data1;
    // The subjects, not the empty reference row.
    FilterFor subjects(d.matieres, s("Order<=2 and NumMat>0"));
    // Declared after the filter, the form is destroyed before the filter is cleared.
    TPR_Etat271 form(a3);
    form.countClasses();
    show(form.timetables);
}

void printDistribution()
{
    TData1 &d = *Data1;
    openPrintDate();
    // A subject whose Order is 2 passes the official timetables' filter but not this one.
    FilterFor subjects(d.matieres, s("Order<=1 and NumMat>0"));
    TPR_Etat301 form(false);
    show(form.QuickRep2);
}

void printCards(int item)
{
    const TTemps1::Kind kinds[] = {TTemps1::Kind::Teachers, TTemps1::Kind::Classes,
                                   TTemps1::Kind::OrdinaryRooms,
                                   TTemps1::Kind::SpecialisedRooms};
    // Items 6 to 9 map to entries 0 to 3, so 7 prints the classes; the check keeps the index
    // inside the array.
    if (item < 6 || item > 9)
        return;
    TTemps1 form(kinds[item - 6]);
    form.fill();
    show(form.page);
}

void printRooms()
{
    TData1 &d = *Data1;
    openPrintDate();
    FilterFor rooms(d.salles, s("type<>'أخرى'"));
    TPR_Etat221 form(false);
    show(form.QuickRep1);
}

QList<report::Page> wholeReport(bool a3)
{
    TData1 &d = *Data1;
    QList<report::Page> pages;
    // The pointer leads to a local list, so both ways out reset it; otherwise the next print would
    // add to a list that is gone.
    gathered = &pages;
    try {
        {
            Tpage1 back(a3);
            back.setServices(0);
            show(back.page);
        }
        {
            // Every subject's sheet; the empty reference row has none.
            FilterFor subjects(d.matieres, s("Order<=1 and NumMat>0"));
            printServiceSheet(a3);
        }
        printStaffList(a3);
        printPupilsPresent(a3);
        {
            d.Langues.open();
            d.Sub_Divs.open();
            TPR_Etat271 languages(a3);
            show(languages.languagesDocument);
            d.Langues.close();
            d.Sub_Divs.close();
        }
        printOfficialTimetables(a3);
        printDistribution();
        for (int item = 6; item <= 9; ++item)
            printCards(item);
        printRooms();
    } catch (...) {
        gathered = nullptr;
        throw;
    }
    gathered = nullptr;
    return pages;
}

} // namespace genreport
