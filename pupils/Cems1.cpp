/*
 * Supplies the shared school list and picker with what is particular to middle schools: table,
 * data source, field and title.
 */
#include "pupils/Cems1.h"

#include "data/Data1.h"

TCems1::TCems1(QWidget *parent)
    : pupils::SchoolList({"Cems1", "قائمة الإكماليات", &Data1->Cems, &Data1->S_Cems, "Cem", true},
                         parent)
{
}

namespace pupils {

std::optional<QVariant> pickMiddleSchool(const QVariant &current, QWidget *parent)
{
    return pickSchool<TCems1>(current, parent);
}

} // namespace pupils
