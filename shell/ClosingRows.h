#pragma once

#include <QList>

namespace db {
class Dataset;
} // namespace db

namespace ui {
class Form;
} // namespace ui

namespace shell {

// A window closing with a row in edit: the row is stored when it holds what the user put
// there, typed or picked; a row holding only the program's defaults (a new row's number) is
// dropped without a word. A refused store is thrown, as the row's own post throws it.
void storeUserRow(db::Dataset &rows);

// For a window whose close would otherwise drop its rows: those holding what the user put
// there are stored together, or none. Refused, the user is told why (a field's own refusal
// has told him already) and the rows stay in edit as they were: false, the window stays open.
// Rows holding only the program's defaults are left to the window's close.
bool storeUserRowsOnClose(const QList<db::Dataset *> &rows, ui::Form &window);

} // namespace shell
