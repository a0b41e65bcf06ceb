/*
 * Drops exam rows of subjects 80 and 90 in BEF that differ from the pupil's N_DesisFinal, then has
 * his average stored again. For a whole level the new subject is first written to each level-4
 * Notes record, and only the pupils left with a differing row are settled, inside one outer
 * transaction.
 */
#include "orientation/OptionalSubject.h"

#include "data/ExamMarks.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace orientation::optional {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The optional subjects a pupil may have a row of.
const char *const OtherOptionalRows = "FROM BEF WHERE Mat = :mat AND Matiere IN (80, 90)"
                                      " AND Matiere IS NOT (SELECT N_DesisFinal FROM Notes"
                                      " WHERE Notes.Mat = BEF.Mat)";

} // namespace

int settle(db::Database &school, const QString &mat)
{
    db::Transaction transaction = school.transaction();
    // IS NOT compares null as a value: with N_DesisFinal 80 only the 90 row goes, with null both
    // go.
    const int removed = school.execSql(s("DELETE ") + s(OtherOptionalRows), {{s("mat"), mat}});
    data::exam::storePupilAverage(school, mat);
    transaction.commit();
    return removed;
}

int setForLevel(db::Database &school, const QVariant &subject)
{
    db::Transaction transaction = school.transaction();
    const int changed = school.execSql(s("UPDATE Notes SET N_DesisFinal = :subject WHERE Niv = 4"),
                                       {{s("subject"), subject}});
    // Only the pupils who had a row of the other subject need their average again.
    QStringList pupils;
    {
        db::Query q(&school, s("SELECT DISTINCT B.Mat FROM BEF B JOIN Notes N ON N.Mat = B.Mat"
                               " WHERE N.Niv = 4 AND B.Matiere IN (80, 90)"
                               " AND B.Matiere IS NOT N.N_DesisFinal"));
        // The pupils are gathered and the query's scope ended before settling, because settle
        // deletes the very BEF rows this query reads.
        q.open();
        for (q.first(); !q.eof(); q.next())
            pupils << q.field(s("Mat")).asString();
    }
    for (const QString &mat : std::as_const(pupils))
        settle(school, mat);
    transaction.commit();
    return changed;
}

} // namespace orientation::optional
