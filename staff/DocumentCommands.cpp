/*
 * Ties menu commands to the staff printouts and runs them. Each print function takes the staff
 * kind (1 teachers, 2 administrative staff), has prepareStaff filter the shared Personnels table
 * and open what the reports read, then builds a report form on the stack and previews it. The
 * filter, and the index where one is set, stay on the table afterwards, so every print sets its
 * filter anew. The clerks' window is registered under one name both as a start window and as a
 * command window, and both work on the global SC_Dialog41.
 */
#include "data/Data1.h"
#include "shell/Main1_commands.h"
#include "shell/Main1.h"
#include "staff/PR_Etat261.h"
#include "staff/PR_Etat281.h"
#include "staff/PR_Etat301.h"
#include "staff/PR_Etat391.h"
#include "staff/PR_Pers_tab1.h"
#include "staff/SC_Dialog41.h"
#include "shell/StartWindows.h"
#include "staff/StaffDocuments.h"

namespace staff {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The staff list of one kind (or the filter given), with the print date and the member's
// details open.
void prepareStaff(TData1 &d, int nature, const QString &filter = {})
{
    // Nature 2 without a filter gives "Nature=2". A filter that is given replaces this condition
    // instead of adding to it, so it must name the Nature itself, as the one in printMinutes does.
    d.Personnels.setFilter(filter.isEmpty() ? u("Nature=") + QString::number(nature) : filter);
    for (db::Dataset *dataset : std::initializer_list<db::Dataset *>{
             &d.Personnels, &d.Carriere, &d.Remuns, &d.Societe, &d.IMP}) {
        // A dataset that is already open is neither reopened nor refreshed here.
        if (!dataset->isActive())
            dataset->open();
    }
}

// Teachers by subject, the other staff by function.
QString cardOrder(int nature)
{
    // Mat stands last in both orders, so it only decides between rows that are equal in the fields
    // before it.
    return nature == 1 ? u("NumMat;Profess;Nature;Mat") : u("Profess;Nature;Mat");
}

void printCardList(int nature)
{
    TData1 &d = *Data1;
    prepareStaff(d, nature);
    d.Personnels.setIndexFieldNames(cardOrder(nature));
    // Either window may not exist, so the kind goes to those that do; it stays set there after the
    // preview.
    for (TPR_Pers_tab1 *file : {PR_Pers_tab1, SC_Pers_tab1})
        if (file)
            file->NatureFichier = nature;
    TPR_Etat301 form(d);
    form.preview();
}

void printMarks(int nature)
{
    TData1 &d = *Data1;
    prepareStaff(d, nature);
    TPR_Etat261 form(d, nature == 1 ? u("الإطـــار : أساتذة التعليم الأساسي")
                                    : u("الإطـــار : الموظفين الإداريين"));
    form.preview();
}

// Entry or exit minutes; the administrative staff's leave out function codes 1 and above 13.
void printMinutes(int nature, bool entry)
{
    TData1 &d = *Data1;
    // The empty filter for teachers makes prepareStaff fall back to "Nature=1". For the
    // administrative staff, codes 2 and 13 are printed while 1 and 14 are not.
    prepareStaff(d, nature,
                 nature == 1 ? QString() : u("Nature=2 and profess>1 and profess<=13"));
    d.Personnels.setIndexFieldNames(cardOrder(nature));
    const QString title = entry ? (nature == 1 ? u("محضر الدخول الخاص بالأساتذة")
                                               : u("محضر الدخول الخاص بالموظفين الإداريين"))
                                : (nature == 1 ? u("محضر الخروج الخاص بالأساتذة")
                                               : u("محضر الخروج الخاص بالموظفين الإداريين"));
    TPR_Etat391 form(d, title, entry ? u("تاريخ الدخول") : u("تاريخ الخروج"));
    form.preview();
}

} // namespace

void printRecordsOfServices(int nature, bool exams)
{
    TData1 &d = *Data1;
    prepareStaff(d, nature);
    // The exam variant takes no document numbers and names no preparer, hence the 0 and the empty
    // text; it leaves before the career lengths are touched.
    if (exams) {
        TPR_Etat281 form(d, 0, QString());
        form.QuickRep2.preview();
        return;
    }
    // Open periods are printed with their length up to the day of printing.
    refreshCareerLengthsOfList(d);
    // The count is read after the filter is set, so one number is asked for per member listed.
    // Numbers are taken before the preview opens, and nothing here gives them back if it is closed
    // without printing.
    const qint64 first = takeDocumentNumbers(d, 0, d.Personnels.recordCount());
    TPR_Etat281 form(d, first, currentPreparer(d));
    d.TCarr.open();
    // TCarr is open only while QuickRep1 runs, and is closed again whether the preview returns or
    // throws.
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
    // The clerks' list: made at start, shown by the settings menu's command.
    const QString clerks = u("TSC_Dialog41");
    if (!shell::isStartWindowRegistered(clerks)) {
        shell::registerStartWindow(clerks, [] {
            // An earlier window is destroyed before the new one takes its place, so a second run
            // does not leave two; deleting a null pointer does nothing.
            delete SC_Dialog41;
            SC_Dialog41 = new TSC_Dialog41(Main1);
        });
    }
    if (!shell::isCommandWindowRegistered(clerks)) {
        shell::registerCommandWindow(clerks, {[]() -> ui::Form * {
                                                  // The window made at start is reused, and one is
                                                  // built only when there is none.
                                                  if (!SC_Dialog41)
                                                      SC_Dialog41 = new TSC_Dialog41(Main1);
                                                  return SC_Dialog41;
                                              },
                                              [](ui::Form &, const QString &) {
                                                  // Another workstation may have added one.
                                                  db::Table &charges = Data1->charges;
                                                  if (charges.isActive())
                                                      charges.refresh();
                                                  else
                                                      charges.open();
                                              }});
    }
    // The first argument is the staff kind; the second, when true, chooses the exam variant.
    shell::registerCommand(u("N1320Click"), [] { printRecordsOfServices(1, false); });
    shell::registerCommand(u("N1310Click"), [] { printRecordsOfServices(2, false); });
    shell::registerCommand(u("N129Click"), [] { printRecordsOfServices(1, true); });
    shell::registerCommand(u("N128Click"), [] { printRecordsOfServices(2, true); });
    shell::registerCommand(u("N174Click"), [] { printCardList(1); });
    shell::registerCommand(u("N1640Click"), [] { printCardList(2); });
    shell::registerCommand(u("N136Click"), [] { printMarks(1); });
    shell::registerCommand(u("N1350Click"), [] { printMarks(2); });
    // Here the second argument chooses the entry minutes when true and the exit minutes when
    // false.
    shell::registerCommand(u("N125Click"), [] { printMinutes(1, true); });
    shell::registerCommand(u("N123Click"), [] { printMinutes(2, true); });
    shell::registerCommand(u("N121Click"), [] { printMinutes(1, false); });
    shell::registerCommand(u("N105Click"), [] { printMinutes(2, false); });
}

} // namespace staff
