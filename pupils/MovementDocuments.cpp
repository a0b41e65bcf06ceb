#include "pupils/MovementDocuments.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "pupils/SC_Etat041.h"
#include "pupils/SC_Etat051.h"
#include "pupils/SC_Etat061.h"

#include <functional>

namespace pupils {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

db::Table &registerOf(Movement movement)
{
    return movement == Movement::Departure ? Data1->Sorties : Data1->Entrees;
}

// Previews page for the current row of the register alone, then gives the register back its
// filter and its row. around runs before the preview and undo after it, whatever happens.
void previewOne(Movement movement, report::Report &page,
                const std::function<void()> &around = {}, const std::function<void()> &undo = {})
{
    db::Table &rows = registerOf(movement);
    if (!rows.isActive() || rows.isEmpty())
        return;
    // The regime names the documents print are looked up there; nothing else opens it.
    if (!Data1->Status.isActive())
        Data1->Status.open();
    // The row number names the record: an admission not yet registered has no code, and a
    // filter on an empty code would print every such admission.
    const QString key = movement == Movement::Departure ? u("NL") : u("Nl");
    const qint64 row = rows.field(key).asInteger();
    const QString filter = rows.filter();
    const bool filtered = rows.isFiltered();
    const auto restore = [&] {
        if (undo)
            undo();
        rows.setFilter(filter);
        rows.setFiltered(filtered);
        rows.locate(key, row);
    };
    try {
        rows.setFilter(key + u("=") + QString::number(row));
        rows.setFiltered(true);
        if (around)
            around();
        page.preview();
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace

void printTransferCard(Movement movement)
{
    report::Report page(movement == Movement::Departure ? u("QuickRep1") : u("QuickRep2"));
    TSC_Etat041::buildTransferCard(page, movement == Movement::Departure);
    previewOne(movement, page);
}

void printRegistrationCommitment()
{
    report::Report page(u("QuickRep1"));
    TSC_Etat051::buildCommitment(page);
    previewOne(Movement::Admission, page);
}

void printTransferCertificate()
{
    report::Report page(u("QuickRep2"));
    TSC_Etat051::buildTransferCertificate(page);
    previewOne(Movement::Departure, page);
}

void printMovementNotice(Movement movement)
{
    TData1 &d = *Data1;
    const bool departure = movement == Movement::Departure;
    report::Report page(departure ? u("QuickRep2") : u("QuickRep1"));
    TSC_Etat061::buildNotice(page, departure);
    db::DataSource *record = departure ? &d.S_Sorties : &d.S_Entrees;
    db::DataSource *usual = d.affectsCEM.masterSource();
    const QString usualFields = d.affectsCEM.masterFields();
    previewOne(
        movement, page, [&] { d.affectsCEM.setMasterSource(record, u("Niv;NumClass")); },
        [&] { d.affectsCEM.setMasterSource(usual, usualFields); });
}

void printMovementDocument(Movement movement)
{
    const bool departure = movement == Movement::Departure;
    report::Report page(departure ? u("QuickRep3") : u("QuickRep4"));
    TSC_Etat061::buildMovementDocument(page, departure);
    previewOne(movement, page);
}

} // namespace pupils
