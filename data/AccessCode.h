#pragma once

#include <QString>

// The access codes of the school record and the staff table (module codes, the director's
// code, the grade-unlocking code, the teachers' codes) are kept as salted password hashes,
// never as the code itself.
//
// An empty stored code means no code is set: only an empty typed code matches it, so a
// school that never set its codes opens as before. A stored text that is not a hash is a plain code left by an older version: it
// is compared once more, in constant time, and the caller stores its hash on a match.
namespace accesscode {

// The size of the text fields that hold a hash.
constexpr int storedSize = 128;

// The text to store for a code; empty for an empty code (no code).
QString hash(const QString &code);

// The work one hash costs. Every process hashes at the standard cost unless told otherwise; only
// a process of throwaway schools (the test programs, which make thousands of codes) takes the
// least, as the standard cost's second of work per code was most of their time. A hash records
// its own cost, so codes hashed at either cost are checked alike.
enum class Cost { Standard, Least };
void setCost(Cost cost);

enum class Match {
    No,
    Yes,
    // Matched a plain code of an older version: store hash(typed) in its place.
    Plain,
};

Match check(const QString &stored, const QString &typed);

inline bool matches(const QString &stored, const QString &typed)
{
    return check(stored, typed) != Match::No;
}

// Whether a code is set (the stored text is not empty).
inline bool isSet(const QString &stored)
{
    return !stored.isEmpty();
}

// Whether the stored text is a hash made by hash().
bool isHash(const QString &stored);

} // namespace accesscode
