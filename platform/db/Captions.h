#pragma once

#include <QString>

#include <functional>

// What a table holds, in the words of the messages: a failure on `Eleves` is told as one on
// "التلاميذ". The data code names its tables (and the datasets named otherwise) once at start;
// a name without a caption is shown as it is.
namespace db {

class Dataset;
class Field;

// Case is ignored, and so is a ".db" ending ("eleves.db" is Eleves).
void setTableCaption(const QString &name, const QString &caption);
// The caption of a table or dataset name; the name itself when it has none.
QString tableCaption(const QString &name);

// The name a user reads for a field of a dataset in the windows that show it: the label beside
// its box, the title of its grid column. The windows layer installs the finder; without one a
// field goes by its displayLabel, else its name. Empty: the field is shown nowhere.
using FieldCaptionFinder = std::function<QString(const Dataset &, const Field &)>;
void setFieldCaptionFinder(FieldCaptionFinder finder);
QString shownFieldCaption(const Dataset &dataset, const Field &field);

} // namespace db
