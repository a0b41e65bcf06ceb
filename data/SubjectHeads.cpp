/*
 * Moves the subject-head mark from one staff row to another. The new head's row is located and
 * marked first, then the previous heads are gone through and unmarked, with one commit at the end.
 * A single cursor on Personns serves both steps, so each edit relies on the locate made just
 * before it.
 */
#include "data/SubjectHeads.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace data {

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Compares staff numbers as integers; a null matches nothing, not even another null.
bool sameMember(const QVariant &a, const QVariant &b)
{
    return !a.isNull() && !b.isNull() && a.toLongLong() == b.toLongLong();
}

} // namespace

QString subjectHeadPost()
{
    return u("م.م");
}

void changeSubjectHead(db::Database &data, int numMat, const QVariant &newHead,
                       const QList<QVariant> &previousHeads)
{
    db::Table staff(&data, u("Personns"));
    staff.open();
    // This locate also places the cursor for the edit below, and it runs before the transaction so
    // that leaving here has nothing to undo.
    if (!newHead.isNull() && !staff.locate(u("Mat"), newHead))
        return;
    auto transaction = data.transaction();
    if (!newHead.isNull()) {
        staff.edit();
        staff.field(u("Respmat")).setValue(true);
        staff.field(u("Postcal")).setValue(subjectHeadPost());
        staff.post();
    }
    QList<QVariant> done;
    for (const QVariant &previous : previousHeads) {
        if (previous.isNull() || sameMember(previous, newHead))
            continue;
        if (std::any_of(done.begin(), done.end(),
                        [&](const QVariant &v) { return sameMember(v, previous); }))
            continue;
        done << previous;
        // Still the head of another subject: he keeps the mark.
        const QVariant others = data.scalar(
            u("select count(*) from Matieres where resp=:mat and NumMat<>:subject"),
            {{u("mat"), previous}, {u("subject"), numMat}});
        // The count leaves out numMat itself, since its stored resp may still name the person
        // being replaced.
        if (others.toInt() > 0 || !staff.locate(u("Mat"), previous))
            continue;
        staff.edit();
        staff.field(u("Respmat")).setValue(false);
        // A post other than the head's abbreviation is kept.
        if (staff.field(u("Postcal")).asString() == subjectHeadPost())
            staff.field(u("Postcal")).clear();
        staff.post();
    }
    transaction.commit();
}

} // namespace data
