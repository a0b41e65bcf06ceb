#pragma once

#include <QString>
#include <QStringList>

// The conversion of an installation made by an older version (F11 of the start dialog): the
// year folders named "SCHOOL" + years renamed to the years alone, then the results sheets
// (`Notes`) and the remunerations (`Remuns`) recreated from the layouts, rows kept, in the
// data folder and in the year folders. Runs before the data module exists.
namespace shell::conversion {

// The folders renamed and converted.
struct Outcome
{
    QStringList renamed;   // new names ("2012-2013")
    QStringList converted; // the data folder, then the year folders, Windows-style
};

// Renames base + "\SCHOOL<a>-<b>" to base + "\<a>-<b>" for the years 2006 to 2016 (a rename
// that fails is skipped).
QStringList renameYearFolders(const QString &base);

// Recreates Notes and Remuns of the folder's database through base + "\SAVE2", their rows
// kept, in one transaction: a failure leaves the folder as it was. Throws what failed; a folder
// without a database is an error, and nothing is created in it.
void convertFolder(const QString &base, const QString &folder);

// The whole conversion: the renaming, the data folder, the year folder 2016-2017 when there is
// one, then the year folders from 2015-2016 downwards to 2005-2006 while they follow each other
// (the first missing year ends it). Throws what failed; the folders converted before stay.
Outcome run(const QString &base);

} // namespace shell::conversion

class QWidget;

namespace shell {
// F11 of the start dialog: the conversion run at once, then "العملية تمت بنجاح"; a failure is
// shown with its reason (the folders converted before it stay converted).
void runConversion(QWidget *parent);
} // namespace shell
