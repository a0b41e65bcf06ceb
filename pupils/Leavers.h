#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace db {
class Dataset;
}

// The leavers register of first-year pupils (the data module's Sortie7): the fields a register
// record shares with the pupil record, its exit numbers, the final deletion of a leaver from
// the roll and his reintegration. Messages go through the interaction service.
namespace pupils::leavers {

// The pupil fields the register copies from a pupil and back, by name.
const QStringList &copiedFields();
// Copies copiedFields() that both datasets have from the current row of from into the row
// being edited or inserted of to.
void copyFields(db::Dataset &from, db::Dataset &to);

// The exit number of the last register record (0 for an empty register) plus one.
int nextExitNumber(db::Dataset &register7);

// The registration code a reintegrated pupil of level takes with running number num in the
// school year starting in ann1: the entry year of the level, "/", num in four digits; empty
// for a level that has no such year (he keeps his code).
QString reintegrationCode(int level, int num, int ann1);

// Final deletion of the current register record (b5Click): refused when already done;
// otherwise the record is put in edit with its exit date filled, and the pupil whose code is
// exactly the record's among the data module's class pupils (eleves) is deleted, the record
// marked and posted, in one transaction. Nobody found: the record stays in edit. Returns
// whether the pupil was deleted.
bool strikeOff(QWidget *parent = nullptr);

// Reintegration of the current register record once confirmed (b11Click after the
// confirmation dialog): only a record taken off the roll; a code held meanwhile by another
// pupil gives a new running number and code after the user's OK. The pupil comes back and the
// register record goes, in one transaction. Returns whether he came back.
bool reintegrate(QWidget *parent = nullptr);

} // namespace pupils::leavers
