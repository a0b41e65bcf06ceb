/*
 * Sets up the primary-school list over the data module's Ecoles and uses it as a picker that
 * writes the chosen number into a pupil's DernierEts.
 */
#include "pupils/Etablis1.h"

#include "data/Data1.h"
#include "platform/db/Dataset.h"

TEtablis1::TEtablis1(QWidget *parent)
    : pupils::SchoolList({"Etablis1", "قائمة المدارس الإبتدائية", &Data1->Ecoles,
                          &Data1->S_Ecoles, "ecoles", false},
                         parent)
{
}

namespace pupils {

std::optional<QVariant> pickPrimarySchool(const QVariant &current, QWidget *parent)
{
    return pickSchool<TEtablis1>(current, parent);
}

void choosePreviousSchool(db::Dataset &pupil, QWidget *parent)
{
    if (!pupil.isActive() || pupil.isEmpty())
        return;
    const QString field = QStringLiteral("DernierEts");
    const auto chosen = pickPrimarySchool(pupil.field(field).value(), parent);
    if (!chosen)
        return;
    // A record already being edited or inserted keeps its state, so its pending values stay. The
    // change is not posted here: the caller's record remains in edit.
    if (pupil.state() == db::State::Browse)
        pupil.edit();
    pupil.field(field).setValue(*chosen);
}

} // namespace pupils
