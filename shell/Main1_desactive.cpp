// The neutral state of the data module, which every window assumes when it starts preparing
// its own: filters, orders, links and hooks of the shared datasets put back.
#include "shell/Main1.h"

#include "data/Data1.h"
#include "platform/db/Error.h"
#include "platform/ui/Interaction.h"
#include "shell/PrintDate.h"

#include <QDate>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

void unfilter(db::Dataset &dataset)
{
    dataset.setFilter(QString());
}

} // namespace

void TMain1::Desactive()
{
    TData1 &d = *Data1;

    // The print date of every report opened from here on.
    shell::storePrintDate(QDate::currentDate());

    unfilter(d.Notes);
    unfilter(d.Note_Lig);
    d.Matieres00.close();
    d.Personns00.close();
    d.Affects00.close();

    // The grade records follow the current pupil, the grade lines the current record.
    d.Note_Lig.setIndexFieldNames(s("Mat;Niv;NumClass;Order;Matiere"));
    d.Note_Lig.setMasterSource(&d.S_Notes, s("Mat"));
    d.Notes.setIndexFieldNames(s("Mat;Niv"));
    d.Notes.setMasterSource(&d.S_Eleves, s("Mat;Niv"));
    d.Note_Lig.open();
    d.Notes.open();

    // Writes back the current class, pending change included. An empty table has no current
    // class to write (an edit there would append a blank one).
    if (d.classes.isActive() && !d.classes.isEmpty()) {
        d.classes.edit();
        d.classes.post();
    }

    d.Sum_Notes.setMasterSource(&d.S_Eleves, d.Sum_Notes.masterFields());
    d.affectsCEM.setFilter(s("Niv<90"));
    d.affectsCEM.setIndexFieldNames(s("Niv;NumClass;NumMat"));
    d.affectsCEM.setMasterSource(&d.S_classes, s("Niv;Numclass"));
    for (db::Dataset *dataset : {&d.matieres, &d.Matieres2, &d.Personnels}) {
        unfilter(*dataset);
        dataset->setMasterSource(nullptr);
    }
    for (db::Dataset *dataset : {&d.Pers, &d.Divs2, &d.Table1, &d.Oriont})
        unfilter(*dataset);

    for (db::Dataset *dataset :
         {static_cast<db::Dataset *>(&d.classes), static_cast<db::Dataset *>(&d.eleves),
          static_cast<db::Dataset *>(&d.Divs), static_cast<db::Dataset *>(&d.Notes),
          static_cast<db::Dataset *>(&d.affectsCEM),
          static_cast<db::Dataset *>(&d.Personnels)}) {
        dataset->afterScroll = nullptr;
    }
    for (const char *name : {"Ness", "Bourse", "VieParents", "Pauvre"})
        d.eleves.field(s(name)).onChange = nullptr;
    d.Personnels.field(s("Ness")).onChange = nullptr;
    d.matieres.field(s("resp")).onChange = nullptr;
    for (db::DataSource *source : {&d.S_Eleves, &d.S_Personnels, &d.S_Sorties, &d.S_Sante})
        source->onStateChange = nullptr;

    // A health remark, absence or disciplinary record still being typed (the departures
    // window) is stored before its table closes: closing would drop it without a word.
    for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante, &d.Avis}) {
        if (dataset->isActive() && dataset->isEditing())
            dataset->post();
    }
    for (db::Dataset *dataset : {&d.AbsEleves, &d.Diciplin, &d.Sante}) {
        dataset->close();
        dataset->setMasterSource(&d.S_Eleves, dataset->masterFields());
    }
    d.Avis.close();

    // A pending staff absence or lateness is stored before the next window.
    for (db::Dataset *dataset : {&d.Absences, &d.Retards}) {
        if (dataset->isEditing())
            dataset->post();
    }
}
