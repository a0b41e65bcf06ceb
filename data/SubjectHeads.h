#pragma once

#include <QList>
#include <QVariant>

namespace db {
class Database;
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

} // namespace data
