#pragma once

#include <QList>

#include <functional>

class QAbstractButton;
class QComboBox;
class QWidget;

namespace ui {

class DbGrid;

// While a grid of a window holds a text its field refused, the window's lists and choosers
// (a master grid, a chooser of level, class, term, subject, teacher or month) do not move what
// the grid shows: the choice is undone and the user sent back to the text.
// The grid of window (the Form it lies in) other than `except` holding a refused text.
DbGrid *refusingGrid(QWidget *window, const DbGrid *except = nullptr);
// Sends the user back to that grid's refused text: its editor takes the focus, and the refusal
// is told again unless it was told as the user left the cell and he has not been back since.
// False when no text is refused.
bool backToRefusal(QWidget *window, const DbGrid *except = nullptr);
// For the grid: a refusal was just told, as the user left the cell or not.
void noteRefusalTold(QWidget *editor, bool leaving);

// Choosers whose choice moves what a grid of their window shows (a month box, term buttons).
// The handler runs guarded on the user's choice. While a grid of the window holds a text its
// field refused, or when the handler stops on one, the chooser shows its former choice again
// and the user is sent back to the text (ui::backToRefusal).
void connectChooser(QComboBox *box, std::function<void()> handler, QWidget *window);
// One of several buttons (radio buttons); the handler is given the index of the one chosen.
void connectChooser(const QList<QAbstractButton *> &buttons, std::function<void(int)> handler,
                    QWidget *window);

} // namespace ui
