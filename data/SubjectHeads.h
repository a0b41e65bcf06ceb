#pragma once

#include <QList>
#include <QVariant>

namespace db {
class Database;
class Field;
} // namespace db

namespace data {

// The post abbreviation of a subject head.
QString subjectHeadPost();

// A subject (numMat) gets newHead (a staff number; empty: nobody) as its head: his staff row
// is marked (Respmat, Postcal "م.م"). Each of previousHeads that heads no other subject loses
// the mark, and his post when it is the head's. A newHead with no staff row changes nothing.
// The subject's own resp is the caller's. One transaction.
void changeSubjectHead(db::Database &data, int numMat, const QVariant &newHead,
                       const QList<QVariant> &previousHeads);

// The windows that name subject heads in matieres.resp (the subjects, the official hours)
// share one handler: each attaches it when it opens and detaches it when it closes or goes.
// The handler stays on the field while any of them is attached, so that closing one leaves
// another's naming on. Attaching hooks the field again (the main window's Desactive clears it).
void attachSubjectHeadNaming(const void *window);
void detachSubjectHeadNaming(const void *window);
// The shared handler: the subject's new head marked, the ones he replaces (the stored head and
// one named a moment before in the same unstored edit) unmarked; the staff lists refreshed.
void matieresrespChange(db::Field &field);

} // namespace data
