#include "pupils/Etablis1.h"

#include "data/Data1.h"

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

} // namespace pupils
