#pragma once

#include <QString>

// Texts of the teaching structure shared by the data module and the structure windows.
namespace data {

// The duty of an assignment row whose level is 1000 x k (k 1 to 9), or an empty text.
QString dutyWord(qint64 niv);

} // namespace data
