#pragma once

class QString;

namespace db {
class Dataset;
} // namespace db

namespace grades {

// F3, F4 and F5 of the grade sheets on the current grade line: the first test's or the exam's
// mark of the term set to 0 with the absence marker given ("غ.م", "غ.غ.م"), or without one
// when it is empty. The mark goes first: setting a mark empties its marker.
void setAbsenceMarker(db::Dataset &lines, int term, bool firstTest, const QString &marker);

} // namespace grades
