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

namespace genreport {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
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
    ~FilterFor() { m_dataset.setFilter(QString()); }
    FilterFor(const FilterFor &) = delete;
    FilterFor &operator=(const FilterFor &) = delete;

private:
    db::Dataset &m_dataset;
};

} // namespace

void printServiceSheet(bool a3)
{
    openPrintDate();
    TPR_Etat301 form(a3);
    form.QuickRep1.preview();
}

void printStaffList(bool a3)
{
    TPR_Etat611 form(a3);
    form.fill();
    form.preview();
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
    d.classes3.setIndexFieldNames(s("Niv;Numclass"));
    d.classes3.open();
    TPR_Etat221 form(a3);
    form.QuickRep2.preview();
    d.Eleve.close();
}

void showPupilsMovement(bool a3)
{
    openPrintDate();
    TElevPres1 window(Main1);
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
    FilterFor subjects(d.matieres, s("Order<=2"));
    TPR_Etat271 form(a3);
    form.countClasses();
    form.timetables.preview();
}

void printDistribution()
{
    TData1 &d = *Data1;
    openPrintDate();
    FilterFor subjects(d.matieres, s("Order<=1"));
    TPR_Etat301 form(false);
    form.QuickRep2.preview();
}

void printCards(int item)
{
    const TTemps1::Kind kinds[] = {TTemps1::Kind::Teachers, TTemps1::Kind::Classes,
                                   TTemps1::Kind::OrdinaryRooms,
                                   TTemps1::Kind::SpecialisedRooms};
    if (item < 6 || item > 9)
        return;
    TTemps1 form(kinds[item - 6]);
    form.fill();
    form.preview();
}

void printRooms()
{
    TData1 &d = *Data1;
    openPrintDate();
    FilterFor rooms(d.salles, s("type<>'أخرى'"));
    TPR_Etat221 form(false);
    form.QuickRep1.preview();
}

} // namespace genreport
