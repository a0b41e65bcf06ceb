/*
 * Decides which pupils are called to each practical exam, and handles the exam date and file
 * number that go with the call. The subject functions only build texts, which the caller applies
 * to its own dataset. The date is written through the shared Data1, whereas a file number is only
 * checked against the database and returned for the caller to store.
 */
#include "orientation/Convocations.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/db/FilterLiteral.h"

#include <QDate>

namespace orientation::convocations {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The size of Eleves.NumDosBEF: a longer number would be cut without a word.
constexpr int fileNumberSize = 10;

} // namespace

QString listFilter(Subject subject)
{
    switch (subject) {
    case Subject::PhysicalEducation:
        // An empty exemption is no exemption: such a pupil takes the test too. The lists of
        // physical education sent to the examiners take the same pupils.
        return s("niv=4 and Disponse<>'نعم'");
    case Subject::PlasticArts:
        return s("niv=4 and N_DesisFinal=80");
    case Subject::Music:
        return s("niv=4 and N_DesisFinal=90");
    }
    return {};
}

QString pupilFilter(Subject subject, const QString &mat)
{
    // The subject's condition stays in force, so a pupil who does not take that exam gives an
    // empty list.
    return s("Mat=") + db::filterLiteral(mat) + s(" and ") + listFilter(subject);
}

QString caption(Subject subject)
{
    switch (subject) {
    case Subject::PhysicalEducation:
        return s("التربية البدنية والرياضية");
    case Subject::PlasticArts:
        return s("التربية التشكيلية");
    case Subject::Music:
        return s("التربية الموسيقية");
    }
    return {};
}

void storeExamDate(const QDate &date)
{
    db::Table &imp = Data1->IMP;
    try {
        if (!imp.isActive())
            imp.open();
        imp.edit();
        imp.field(s("DateImp")).setAsDate(date);
        imp.post();
    } catch (const db::Error &) {
        // If open() itself failed there is no edit to cancel, hence both tests. The error still
        // goes on to the caller.
        if (imp.isActive() && imp.isEditing())
            imp.cancel();
        throw;
    }
}

QString checkFileNumber(db::Database &database, const QString &mat, const QString &typed)
{
    const QString number = typed.trimmed();
    if (number.size() > fileNumberSize) {
        throw db::Error(s("رقم التسجيل ش.ت.م «%1» أطول من %2 حروف: لم يسجل.")
                            .arg(number)
                            .arg(fileNumberSize));
    }
    // Several pupils may have no number yet, so an empty one skips the duplicate search.
    if (number.isEmpty())
        return number;
    // The pupil's own row is left out, so typing the same number again is accepted. Joining a null
    // with || gives null in SQL; coalesce keeps the holder's code in the message when a name is
    // missing.
    const QVariant other = database.scalar(
        s("SELECT Mat || ' ' || coalesce(Nom, '') || ' ' || coalesce(Prenom, '') FROM Eleves"
          " WHERE NumDosBEF = :number AND Mat <> :mat LIMIT 1"),
        {{s("number"), number}, {s("mat"), mat}});
    if (other.isValid() && !other.isNull()) {
        throw db::Error(s("رقم التسجيل ش.ت.م «%1» مسجل للتلميذ %2: لم يسجل.")
                            .arg(number, other.toString().trimmed()));
    }
    return number;
}

} // namespace orientation::convocations
