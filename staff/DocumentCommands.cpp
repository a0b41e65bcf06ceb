#include "data/Data1.h"
#include "shell/Main1_commands.h"
#include "staff/PR_Etat281.h"
#include "staff/StaffDocuments.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The staff list of one kind, with the print date and the member's details open.
void prepareStaff(TData1 &d, int nature)
{
    d.Personnels.setFilter(u("Nature=") + QString::number(nature));
    for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
             &d.Personnels, &d.Carriere, &d.Remuns, &d.Societe, &d.IMP}) {
        if (!dataset->isActive())
            dataset->open();
    }
}

} // namespace

void printRecordsOfServices(int nature, bool exams)
{
    TData1 &d = *Data1;
    prepareStaff(d, nature);
    if (exams) {
        TPR_Etat281 form(d, 0, QString());
        form.QuickRep2.preview();
        return;
    }
    const qint64 first = takeDocumentNumbers(d, 0, d.Personnels.recordCount());
    TPR_Etat281 form(d, first, currentPreparer(d));
    d.TCarr.open();
    try {
        form.QuickRep1.preview();
    } catch (...) {
        d.TCarr.close();
        throw;
    }
    d.TCarr.close();
}

void registerDocumentCommands()
{
    shell::registerCommand(u("N1320Click"), [] { printRecordsOfServices(1, false); });
    shell::registerCommand(u("N1310Click"), [] { printRecordsOfServices(2, false); });
    shell::registerCommand(u("N129Click"), [] { printRecordsOfServices(1, true); });
    shell::registerCommand(u("N128Click"), [] { printRecordsOfServices(2, true); });
}

} // namespace staff
