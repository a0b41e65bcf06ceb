#pragma once

#include <functional>

namespace db {
class Dataset;
}

namespace ui {

class Form;

// The window's own save of a dataset's row (its "تسجيل"): what runs, in place of a bare post,
// when the window leaves the front with typing in that row, so that the row is stored with the
// window's checks, numbers and counts, and the window is left as that save leaves it (buttons,
// edit mode). A save that throws, or leaves the row in edit (having said why), keeps the window in front.
void setOwnSave(Form &form, db::Dataset &dataset, std::function<void()> save);

// The window's own saves, as db::storeUserRecords takes them (none for a dataset it names none
// for).
std::function<std::function<void()>(db::Dataset &)> ownSaves(const Form &form);

} // namespace ui
