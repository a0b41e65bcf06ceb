#pragma once

class QAbstractButton;

namespace db {
class Dataset;
}

namespace ui {

// Names a button of a window the cancel of a dataset's row (the pupil file's «إلغاء F10», a
// register's «إلغاء (Esc)»): a box or grid cell over that dataset, left for the button by a
// click or its key, drops what it holds unwritten, as Esc there does, and the row that typing
// alone put in edit goes back to browse once the button's handler has run. A button may cancel
// the rows of several datasets. A button named by no window is no cancel, whatever its caption:
// a panel's «إلغاء» that only hides the panel leaves the typing to be written as any click
// does. A button connected with ModalResult::Cancel (Form::connectButton) cancels, without
// being named, a box bound to no field, and every row of its window while the window is shown
// modally (the caller drops them by that result).
void setRowCancel(QAbstractButton *button, const db::Dataset &dataset);
// The button cancels the dataset's row (named so).
bool cancelsRow(const QAbstractButton &button, const db::Dataset &dataset);

// Set by Form::connectButton on a button that closes its window with ModalResult::Cancel.
void setClosesWithCancel(QAbstractButton *button, bool closes);

} // namespace ui
