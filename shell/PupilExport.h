#pragma once

#include "platform/office/ExportTable.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Database;
} // namespace db

// The pupil lists of one class or one level (pupils with a results record only), in the
// spreadsheet and word-processor files the export window writes.
namespace shell::pupilexport {

// The lists, each with its order and its columns.
enum class List {
    ByName,        // list by name
    ByTerm1,       // by the average of term 1, 2, 3 or the year
    ByTerm2,
    ByTerm3,
    ByYear,
    ByTerms12,     // by the average of terms 1 and 2
    ByCertificate, // by the certificate-exam average
    ByAdmission,   // by the admission average
    WordByName,    // by name, into the word-processor file
};

// A level, or one class of it.
struct Scope
{
    int niv = 0;
    std::optional<int> numClass;
};

// The average a list is sorted by, empty for the lists by name.
QString orderField(List list);
// The fields written, from the first column.
QStringList columns(List list);
// The heading of a field's column.
QString label(const QString &field);

// The list's rows: the pupils of the scope who have a results record, the level's classes in
// order, lowest average first (an empty average before every other), then by family name and
// first name; one empty title line, the headings, numbers in "00.00" for the averages.
office::ExportTable listTable(db::Database &school, const Scope &scope, List list);

// Where the lists are written: "D:\ELEVES.xlsx" and "D:\ELEVES.docx" through the path resolver.
QString spreadsheetFile();
QString documentFile();

// Writes the list into its file (the spreadsheet, or the word-processor file for WordByName),
// replacing the former one, and returns the file. Throws office::Error when it cannot.
QString exportList(db::Database &school, const Scope &scope, List list);

} // namespace shell::pupilexport
