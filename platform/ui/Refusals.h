#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace ui {

class DbGrid;
class FieldDataLink;

// The values a window's boxes and grid cells hold refused as the window is left. Leaving keeps
// what leaving without the refusal keeps: the window's own close stores or drops the row as it
// always does, the refused value is never stored, and the user is told once which value was not
// stored, by the caption of its box. A grid whose refusal abandons its row (marks) drops the
// row's pending changes as Esc does, the refusal told as it is met.
class LeftRefusals
{
public:
    // Writes what the window's boxes and cells still hold unwritten (a refusal met now is not
    // told: its reason goes into the one message) and sets the refused texts aside, so that
    // the posts of the window's close store the rows without them.
    explicit LeftRefusals(QWidget &window);
    ~LeftRefusals();
    LeftRefusals(const LeftRefusals &) = delete;
    LeftRefusals &operator=(const LeftRefusals &) = delete;

    bool isEmpty() const { return m_refused.isEmpty(); }
    // Once the window's own close has run: a row still in edit is stored (unless `post` is
    // false: a modal window's caller stores or drops it by the result), the refused texts go
    // and the user is told. False when a row could not be stored: the refused texts stay, the
    // user is told why and sent to the first refused box (the window stays open).
    bool store(bool post = true, bool tell = true);
    // The window stays open: the refusals stand again, the user on the first refused box.
    void keep();

private:
    struct Refused
    {
        QPointer<FieldDataLink> link;
        QPointer<DbGrid> grid;
        QString caption;
        QString text;
        QString reason; // met as the window was left, so not told yet
    };
    void setAside(bool aside);
    void goToFirst();
    QString notStoredText() const;

    QPointer<QWidget> m_window;
    QList<Refused> m_refused;
};

// Quitting the program: every window with a refused value is left as above. False when a row
// could not be stored: that window is in front, the program stays.
bool leaveRefusalsEverywhere();
// Before the question that quits: what every window holds unwritten is written, and the values
// refused are returned (their reasons and the lines that say which value would not be stored),
// told by nobody yet; empty when none.
QString refusedEverywhere();
// The user was told of the refused values in the question he answered: the quit that follows
// says no more of them (a row that cannot be stored is still told).
void refusalsToldForQuit();

// The window leaves the front but stays open: what its boxes and cells hold unwritten is
// written. Returns, for the values refused, their reasons and the lines that say which value
// was not stored; empty when none.
QString writeForLeavingFront(QWidget &window);
// The user on the window's first refused value (its text selected), as met; nothing when none.
void goToRefusedValue(QWidget &window);

// A command stopped silently: a value refused in a window is told again and the user taken to
// it (its window in front, its text selected). False when no window holds one. Without
// tellAgain the user is only taken to it (told already).
bool backToRefusedValue(bool tellAgain = true);

} // namespace ui
