#pragma once

#include <QString>

// What a table holds, in the words of the messages: a failure on `Eleves` is told as one on
// "التلاميذ". The data code names its tables (and the datasets named otherwise) once at start;
// a name without a caption is shown as it is.
namespace db {

// Case is ignored, and so is a ".db" ending ("eleves.db" is Eleves).
void setTableCaption(const QString &name, const QString &caption);
// The caption of a table or dataset name; the name itself when it has none.
QString tableCaption(const QString &name);

} // namespace db
