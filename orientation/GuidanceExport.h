#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace db {
class Database;
} // namespace db

// The fourth-year candidates written to the guidance centre's table ELEVE (a Paradox table in
// C:\BD_COSP that an outside program reads): one row per level-4 pupil, by surname then first
// name.
namespace orientation::guidance {

// Why an export did not happen, in Arabic (or the short-code text the office knows).
class ExportError : public std::runtime_error
{
public:
    explicit ExportError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The term an export starts on: January to March the first, April to August the second,
// September to December the first again.
int termForMonth(int month);

// The text written for an orientation code of the results record: 11 letters, 12 sciences
// and technology, 13 vocational education, 14 vocational training; the council's proposals
// also 2 (repeats) and 3 (end of studies). Anything else: empty.
QString orientationText(int code, bool councilProposal);

// Why a school code cannot be exported, empty when it can: fewer than 7 characters is the
// text the office knows; more than 8 does not fit the table's school-code field.
QString schoolCodeError(const QString &code);

// C:\BD_COSP\ELEVE.DB through the path resolver.
QString tableFile();

// What stops an export into fileName before it starts: its folder missing. Empty when none.
QString folderError(const QString &fileName);

// Writes the table anew: each level-4 pupil with his identity, the averages of his grade lines
// up to `term` (1..3, the exam marks with the third), his third-year average and the
// orientation texts. The new table is written beside the old one and replaces it only once
// complete: any failure leaves the old table as it was. The password protects the table (the
// school's table password; empty for none). progress(n) runs after the n-th row. Returns the
// number of rows. Throws ExportError.
int exportCandidates(db::Database &school, const QString &fileName, const QString &schoolCode,
                     int term, const QString &password,
                     const std::function<void(int)> &progress = {});

} // namespace orientation::guidance
