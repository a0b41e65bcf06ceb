/*
 * Prints lists of pupils by optional subject, boys first and then girls. printOptionList copies
 * each part from a pupils dataset into a work table that it creates for the print, previews it,
 * and drops the table at the end. printByOptionalSubject previews straight from its form's
 * filtered pupils, and the exemption list is handed to the category lists. The data module's
 * datasets are shared with the rest of the program, so guards undo the filters set on them however
 * a print ends.
 */
#include "orientation/OptionLists.h"

#include "data/Data1.h"
#include "data/schema/Schema.h"
#include "orientation/Convocations.h"
#include "orientation/SC_Etat121.h"
#include "platform/db/Db.h"
#include "platform/db/Quiet.h"
#include "pupils/CategoryLists.h"
#include "pupils/SC_Etat141.h"
#include "shell/Main1.h"


namespace orientation {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Amazigh leaves the switch for the last return, so every path through the function gives a title.
QString title(OptionList list)
{
    switch (list) {
    case OptionList::PhysicalEducation:
        return s("قائمة التلاميذ المعنيين بالرياضة");
    case OptionList::PlasticArts:
        return s("قائمة التلاميذ المعنيين بالتربية التشكيلية");
    case OptionList::Music:
        return s("قائمة التلاميذ المعنيين بالتربية الموسيقية");
    case OptionList::Amazigh:
        break;
    }
    return s("قائمة التلاميذ المعنيين باللغة الأمازيغية");
}

// The new text is set before filtering is switched on, so that an older filter is never applied in
// between.
void setFilter(db::Dataset &dataset, const QString &filter)
{
    dataset.setFilter(filter);
    dataset.setFiltered(true);
}

} // namespace

namespace optionlists {

QString workTable()
{
    return s("EPS");
}

// Starts from an empty table even if an earlier print left one behind. The same name finds the
// layout in the schema, which must have an entry for it because the result is dereferenced.
void recreateWorkTable(db::Database &work)
{
    if (work.tableExists(workTable()))
        work.deleteTable(workTable());
    work.createTable(*schema::table(workTable()));
}

// Copies every row the source's filter lets through and leaves the source at its end. Both
// datasets must be open. The commit comes after the loop, so the lines of a part are stored
// together; an empty source gives 0.
int appendLines(db::Table &eps, db::Dataset &source, int part)
{
    db::Transaction transaction(*eps.database());
    int lines = 0;
    for (source.first(); !source.eof(); source.next()) {
        eps.append();
        eps.field(s("ORDRE")).setAsString(source.field(s("Ordre")).asString());
        eps.field(s("NOM")).setValue(source.field(s("Nom")).value());
        eps.field(s("PRENOM")).setValue(source.field(s("Prenom")).value());
        eps.field(s("CLASS")).setValue(source.field(s("Class")).value());
        eps.field(s("DTNESS")).setValue(source.field(s("Dtness")).value());
        eps.field(s("LNESS")).setValue(source.field(s("Lieuness")).value());
        eps.field(s("Num")).setValue(part);
        eps.post();
        ++lines;
    }
    transaction.commit();
    return lines;
}

// Call it with part 1 and then part 2. Part 1 counts on a table that was just created, and only
// part 2 empties it, so that the girls are not printed after the boys' lines.
int fillPart(db::Table &eps, db::Dataset &source, OptionList list, int part, bool taught)
{
    if (part == 2) {
        eps.close();
        eps.emptyTable();
        eps.open();
    }
    // Set before the source is opened, so that a closed source opens on the right pupils; one
    // already open is filtered anew.
    setFilter(source, partFilter(list, part, taught));
    if (!source.isActive())
        source.open();
    return appendLines(eps, source, part);
}

// Part 2 takes whatever is not the word for male, so a pupil with another text in that field is
// listed there. Music with part 1 gives N_DesisFinal=90 and sex='ذكر'. taught matters for Amazigh
// only.
QString partFilter(OptionList list, int part, bool taught)
{
    const QString sex = part == 1 ? s("sex='ذكر'") : s("sex<>'ذكر'");
    switch (list) {
    case OptionList::PhysicalEducation:
        // The convocations' own rule: a pupil nobody declared exempt sits the test, so the
        // list sent to the examiners names every pupil convened.
        return convocations::listFilter(convocations::Subject::PhysicalEducation)
               + s(" and ") + sex;
    case OptionList::PlasticArts:
        return s("N_DesisFinal=80 and ") + sex;
    case OptionList::Music:
        return s("N_DesisFinal=90 and ") + sex;
    case OptionList::Amazigh:
        break;
    }
    // Level 0 selects nobody: the pages print empty.
    return (taught ? s("Niv=4 and ") : s("Niv=0 and ")) + sex;
}

// Reads the current record only, so matieres must already be filtered on NumMat=120. The NumMat
// test gives false when the cursor stands on another subject, and the activity tests come first so
// that no field of a closed or empty dataset is read.
bool amazighTaught()
{
    db::Table &subjects = Data1->matieres;
    return subjects.isActive() && !subjects.isEmpty()
           && subjects.field(s("NumMat")).asInteger() == 120
           && subjects.field(s("Coof4")).asInteger() > 0;
}

} // namespace optionlists

void printOptionList(OptionList list)
{
    TData1 &d = *Data1;
    Main1->Desactive();
    TSC_Etat141 form;
    form.QuickRep5.setText(s("TT22"), title(list));
    db::Database &work = *form.Table1.database();
    const bool shared = list == OptionList::PhysicalEducation;
    // The cast gives both branches one base type, so source refers to the real dataset.
    db::Dataset &source = shared ? static_cast<db::Dataset &>(d.eleves) : form.eleves;
    // However the print ends: no work table left behind, the pupils cursor back on its class.
    const auto back = db::quietGuard([&] {
        // Closed before the table is deleted. The guard is declared after form and so runs while
        // form still exists.
        form.Table1.close();
        try {
            if (work.tableExists(optionlists::workTable()))
                work.deleteTable(optionlists::workTable());
        } catch (const db::Error &) {
            // Left behind, it is made anew by the next list.
        }
        if (shared) {
            pupils::categories::restorePupils();
        } else {
            form.eleves.close();
        }
        if (list == OptionList::Amazigh)
            d.matieres.setFilter(QString());
    });
    if (shared)
        pupils::categories::detachPupils(s("Nom;PreNom"), optionlists::partFilter(list, 1));
    // Has to come before the loop, where amazighTaught looks at the record this filter leaves.
    if (list == OptionList::Amazigh) {
        setFilter(d.matieres, s("NumMat=120"));
        if (!d.matieres.isActive())
            d.matieres.open();
    }
    optionlists::recreateWorkTable(work);
    form.Table1.open();
    // Each part is previewed before the next fill replaces the lines in the table.
    for (const int part : {1, 2}) {
        optionlists::fillPart(form.Table1, source, list, part, optionlists::amazighTaught());
        form.QuickRep5.setText(s("SX"), part == 1 ? s("ذكور") : s("إناث"));
        form.QuickRep5.preview();
    }
}

void printExemptFromPhysicalEducation()
{
    pupils::categories::columnList(s("Niv;NumClass;Mat"), s("Niv=4 and Disponse='نعم'"),
                                   s("قائمة التلاميذ المعفيين من الرياضة"), s("السبب"),
                                   s("Disp"));
}

// Gives four previews: subject 80 boys, 80 girls, then 90 boys, 90 girls. No work table is needed,
// as the form's own pupils dataset is filtered again for each one.
void printByOptionalSubject()
{
    TData1 &d = *Data1;
    Main1->Desactive();
    TSC_Etat121 form;
    const auto back = db::quietGuard([&] {
        form.eleves.close();
        d.matieres.setFilter(QString());
    });
    if (!d.matieres.isActive())
        d.matieres.open();
    form.eleves.open();
    for (const int subject : {80, 90}) {
        setFilter(d.matieres, s("nummat=") + QString::number(subject));
        for (const int part : {1, 2}) {
            setFilter(form.eleves, s("N_DesisFinal=") + QString::number(subject)
                                       + (part == 1 ? s(" and sex='ذكر'") : s(" and sex<>'ذكر'")));
            form.QuickRep2.setText(s("SX"), part == 1 ? s("ذكور") : s("إناث"));
            form.QuickRep2.preview();
        }
    }
}

} // namespace orientation
