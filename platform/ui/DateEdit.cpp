/*
 * A line edit that keeps two things side by side: the accepted date in m_date and the text on
 * show, with m_typing telling that the text has moved ahead of the date. Keys change the text
 * piece by piece; commit() parses it and hands a date to applyDate, which stores it, rewrites the
 * text in full form and emits dateChanged. User changes ask startChange first, and Esc or a cancel
 * button ends in dropChange. The edit bound to a field overrides these three hooks, so the same
 * paths put the row in edit state and go through the link, which calls back load and write.
 */
#include "platform/ui/DateEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Interaction.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace ui {

namespace {

// Dates before the calendar reform stood for "no date" in the old tables.
const QDate oldestDate(1752, 9, 14);

constexpr int fullLength = 10; // "dd/mm/yyyy"

// A year outside these is a slip of the keys ("05031011" for 2011).
constexpr int firstYear = 1900;
constexpr int lastYear = 2100;

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Digits and slashes read left to right, day first, whatever the window's direction.
    setLayoutDirection(Qt::LeftToRight);
    // The direction is fixed left to right above, so nothing mirrors the alignment by itself in a
    // right-to-left application.
    if (QApplication::isRightToLeft())
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMaxLength(fullLength);
    QIcon icon = QIcon::fromTheme(QStringLiteral("view-calendar"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ArrowDown);
    // Leading means the left side here, the field being left to right even in an Arabic window:
    // the button ends up opposite the text.
    QAction *open = addAction(icon, QApplication::isRightToLeft() ? LeadingPosition
                                                                  : TrailingPosition);
    open->setObjectName(QStringLiteral("calendarButton"));
    connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
    // Edits that come by other ways than keys (the context menu's paste, undo).
    connect(this, &QLineEdit::textEdited, this, [this] {
        // textEdited comes after the text has changed, so a refused change is undone by showing
        // the accepted date again. QLineEdit::setText does not emit textEdited, so this does not
        // come back here.
        if (!m_typing && !startChange()) {
            showDate(m_date);
            return;
        }
        // Set after startChange: in the bound edit that call can reload the field, which clears
        // the flag.
        m_typing = true;
        m_fresh = false;
    });
    showDate(QDate::currentDate());
}

QDate DateEdit::date() const
{
    return m_date;
}

void DateEdit::setDate(const QDate &date)
{
    setDateOrNull(date);
}

QDate DateEdit::dateOrNull() const
{
    return m_date;
}

void DateEdit::setDateOrNull(const QDate &date)
{
    // The limit itself counts as no date: 14/09/1752 gives an empty field, 15/09/1752 is kept.
    applyDate(date.isValid() && date > oldestDate ? date : QDate());
}

bool DateEdit::isNull() const
{
    return !m_date.isValid();
}

void DateEdit::setNull()
{
    applyDate(QDate());
}

// Hides QLineEdit::setText, which is why raw text is put on show in this class with the base class
// named. A text that is no date changes neither the date nor the display.
bool DateEdit::setText(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        setNull();
        return true;
    }
    const QDate d = readTyped(text);
    if (!d.isValid())
        return false;
    setDateOrNull(d);
    return true;
}

QString DateEdit::refusalText(const QString &typed)
{
    // The isolate characters U+2066 and U+2069 keep the typed text left to right within the Arabic
    // sentence.
    return QStringLiteral("التاريخ \u2066%1\u2069 غير صحيح: أدخل التاريخ يوم/شهر/سنة")
        .arg(typed.trimmed());
}

QDate DateEdit::readTyped(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression digits(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    const QRegularExpressionMatch m = digits.match(t);
    // Eight digits are cut 2-2-4: "16032026" becomes QDate(2026, 3, 16). "31022026" matches too
    // but gives an invalid QDate, and the year check below refuses "05031011" for its year 1011.
    const QDate d = m.hasMatch()
                        ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt())
                        : parseDate(t);
    if (!d.isValid() || d.year() < firstYear || d.year() > lastYear)
        return {};
    return d;
}

bool DateEdit::commit()
{
    // Nothing typed means that m_date already stands, so there is nothing to parse and nothing to
    // refuse.
    if (!m_typing)
        return true;
    const QString typed = QLineEdit::text().trimmed();
    if (typed.isEmpty()) {
        applyDate(QDate());
        return true;
    }
    const QDate d = readTyped(typed);
    if (d.isValid()) {
        applyDate(d);
        return true;
    }
    // Refused once: leaving the field again says nothing new.
    if (typed != m_refused) {
        // Noted before the message opens, so a commit() that comes while it is up stays silent.
        // m_typing stays set, so the text is judged again at the next commit; showDate forgets the
        // refusal.
        m_refused = typed;
        interaction().showError(refusalText(typed), window());
    }
    return false;
}

bool DateEdit::startChange()
{
    return !isReadOnly();
}

bool DateEdit::dropChange()
{
    if (!m_typing)
        return false;
    // m_date never moved while the user typed, so showing it again is the whole undo, and no
    // dateChanged is due.
    showDate(m_date);
    return true;
}

void DateEdit::showDate(const QDate &date)
{
    m_typing = false;
    m_refused.clear();
    QLineEdit::setText(formatDate(date));
}

void DateEdit::applyDate(const QDate &date)
{
    // Compared before m_date is overwritten. The text is rewritten even for an equal date, which
    // brings a short form to the full one; the signal comes last, so its handlers find the new
    // date and text in place.
    const bool changed = date != m_date;
    m_date = date;
    showDate(date);
    if (changed)
        emit dateChanged(date);
}

void DateEdit::typeCharacter(QChar c)
{
    // Read before the change starts: putting the row in edit state shows the field again.
    QString t = QLineEdit::text();
    int pos = cursorPosition();
    const int selected = hasSelectedText() ? selectedText().size() : 0;
    const int selectionAt = selectionStart();
    const bool typing = m_typing;
    if (!startChange())
        return;
    // startChange may have cleared the flag by a reload. It is put back for the paths below that
    // return without changing the text.
    m_typing = typing;
    if (selected > 0) {
        pos = selectionAt;
        t.remove(pos, selected);
    } else if (m_fresh) {
        t.clear();
        pos = 0;
    }
    m_fresh = false;
    // Measured after the selection is taken out: a whole date with a part selected is no longer
    // full, and the digit is inserted instead of overwriting.
    const bool full = t.size() >= fullLength;
    // A slash already at the cursor is stepped over. Otherwise one is added only at the end, after
    // a digit, and at most twice: after "16" has turned into "16/" by itself, a typed slash
    // changes nothing.
    if (c == QLatin1Char('/')) {
        if (pos < t.size() && t.at(pos) == c)
            ++pos;
        else if (pos == t.size() && !t.isEmpty() && !t.endsWith(c) && t.count(c) < 2)
            t.insert(pos++, c);
        else
            return;
    } else {
        // A whole date is typed over in place, its slashes stepped over.
        if (full && pos < t.size() && !t.at(pos).isDigit())
            ++pos;
        // With the cursor after the day of 16/03/2026, the keys 1 and 2 step over the slash and
        // give 16/13/2026, then 16/12/2026. The passing wrong month does no harm, as the text is
        // parsed only on commit.
        if (full && pos < t.size())
            t[pos++] = c;
        else if (!full)
            t.insert(pos++, c);
        else
            return;
        // Adds the slash after a two-digit day or month: the keys 1, 6, 0, 3 give "16/", "16/0",
        // then "16/03/". In "1/3" the month could still grow, so the user types that slash. This
        // works only at the end of the text, never while amending its middle.
        static const QRegularExpression part(QStringLiteral("^(\\d{2}|\\d{1,2}/\\d{2})$"));
        if (pos == t.size() && part.match(t).hasMatch())
            t.insert(pos++, QLatin1Char('/'));
    }
    QLineEdit::setText(t);
    // setText moves the cursor to the end, so the position is set after it.
    setCursorPosition(pos);
    m_typing = true;
}

void DateEdit::step(int delta)
{
    const QString typed = QLineEdit::text();
    // Text, date and cursor are read before startChange, whose reload could replace them. A text
    // that is no date yet is left alone below, not replaced by a stepped date.
    QDate d = m_typing ? readTyped(typed) : m_date;
    const int at = cursorPosition();
    if (!d.isValid() && m_typing && !typed.trimmed().isEmpty())
        return;
    if (!startChange())
        return;
    // An empty field becomes today, whichever arrow was pressed. Otherwise cursor positions 0 to 2
    // step the day, 3 to 5 the month and later ones the year; one month up from 31/01/2026 gives
    // 28/02/2026, as addMonths falls back to the last day.
    if (!d.isValid())
        d = QDate::currentDate();
    else if (at <= 2)
        d = d.addDays(delta);
    else if (at <= 5)
        d = d.addMonths(delta);
    else
        d = d.addYears(delta);
    m_fresh = false;
    applyDate(d);
    // Back to the same part of the date, so repeated presses go on stepping it.
    setCursorPosition(at);
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    // Without the keypad flag, arrows from the numeric keypad count as plain ones.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is swallowed after a refusal; passed on, it could press the window's default
        // button over a wrong date.
        if (!commit()) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event); // ignored: the window's default button takes it
        return;
    case Qt::Key_Escape:
        // The first Esc drops the typing; with nothing to drop, the key is left to the window.
        if (dropChange()) {
            event->accept();
            return;
        }
        event->ignore();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->key() == Qt::Key_Down && (mods & Qt::AltModifier)) {
            showCalendar();
        } else if (mods == Qt::NoModifier) {
            step(event->key() == Qt::Key_Up ? 1 : -1);
        }
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        m_fresh = false;
        QLineEdit::keyPressEvent(event);
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Asked before the base class deletes: the bound edit restores the selection after its
        // reload, so the key still removes what the user had selected.
        if (!startChange())
            return;
        m_fresh = false;
        QLineEdit::keyPressEvent(event);
        m_typing = true;
        // An emptied date is taken at once.
        if (QLineEdit::text().isEmpty())
            commit();
        return;
    default:
        break;
    }
    const QString text = event->text();
    if (!text.isEmpty() && !(mods & (Qt::ControlModifier | Qt::AltModifier))
        && text.at(0).isPrint()) {
        const QChar c = text.at(0);
        // Arabic-Indic digits from an Arabic keyboard count as the digits they are.
        if (c.isDigit())
            typeCharacter(QChar(u'0' + c.digitValue()));
        else if (c == u'/' || c == u'.' || c == u'-')
            typeCharacter(QLatin1Char('/'));
        // Other printable characters end here without effect. Pasted text does not pass this way
        // and is judged on commit.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason)
        m_fresh = true;
    QLineEdit::focusInEvent(event);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The calendar, a context menu or a message over the window takes the focus for a while only;
    // the typed text stays pending.
    if (event->reason() == Qt::PopupFocusReason || focusToModal(*event))
        return;
    // Left for the window's cancel: the typing goes as with Esc, untold.
    if (cancelTakingFocus(*this, *event))
        dropChange();
    else
        commit();
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    // A click places the cursor; what is typed next is a new date.
    m_fresh = true;
    QLineEdit::mousePressEvent(event);
}

MonthCalendar *DateEdit::calendar() const
{
    // The popup is hidden after use, not destroyed, so its visibility tells whether the calendar
    // is open.
    return m_popup && m_popup->isVisible() ? m_calendar : nullptr;
}

void DateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_popup) {
        auto *popup = new QFrame(this, Qt::Popup);
        popup->setFrameShape(QFrame::StyledPanel);
        popup->setLayoutDirection(QApplication::layoutDirection());
        auto *layout = new QVBoxLayout(popup);
        layout->setContentsMargins(0, 0, 0, 0);
        m_calendar = new MonthCalendar(popup);
        m_calendar->setObjectName(QStringLiteral("calendar"));
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DateEdit::pickFromCalendar);
        connect(m_calendar, &QCalendarWidget::activated, this, &DateEdit::pickFromCalendar);
        m_popup = popup;
    }
    // A typed date is shown in the calendar without being committed; an empty or unreadable one
    // opens it on today.
    const QDate shown = m_typing ? readTyped(QLineEdit::text()) : m_date;
    m_calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    m_popup->adjustSize();
    // Under the field, on the side the window reads from.
    const QPoint below = mapToGlobal(QApplication::isRightToLeft() ? rect().bottomRight()
                                                                   : rect().bottomLeft());
    // right() is the last pixel inside the field, hence the 1: with the edge at 699 and a width of
    // 200 the popup starts at 500 and ends at 699.
    QPoint at = QApplication::isRightToLeft() ? below - QPoint(m_popup->width() - 1, 0) : below;
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // The inner qMax keeps the upper bound from falling below the lower one when the popup is
        // wider than the screen.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - m_popup->width())));
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    }
    m_popup->move(at);
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEdit::pickFromCalendar(const QDate &date)
{
    if (m_popup)
        m_popup->hide();
    if (!startChange())
        return;
    m_fresh = false;
    applyDate(date);
    // With this reason focusInEvent does not mark the field fresh, so the next key amends the
    // picked date.
    setFocus(Qt::PopupFocusReason);
}

DbDateEdit::DbDateEdit(QWidget *parent)
    : DateEdit(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
    m_link->write = [this] { write(); };
    // A pick or a step changes the date without typing and is marked for writing here; m_loading
    // keeps a value coming from the field from being taken for the user's.
    connect(this, &DateEdit::dateChanged, this, [this] {
        if (!m_loading)
            m_link->setModified();
    });
    load();
}

DbDateEdit::DbDateEdit(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbDateEdit(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbDateEdit::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbDateEdit::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbDateEdit::field() const
{
    return m_link->field();
}

bool DbDateEdit::commit()
{
    if (!field())
        return DateEdit::commit();
    // Refused once: leaving the field again says nothing new.
    if (m_link->isModified() && !m_refused.isNull() && QLineEdit::text() == m_refused)
        return false;
    // Runs write() through the link. The text is remembered on failure and compared above, so it
    // is refused quietly until it changes.
    const bool ok = m_link->updateRecord();
    m_refused = ok ? QString() : QLineEdit::text();
    return ok;
}

bool DbDateEdit::startChange()
{
    if (isReadOnly())
        return false;
    if (!m_link->isEditing()) {
        // The row going into edit state shows the field again: the text, cursor and selection
        // being worked on stay.
        const QString shown = QLineEdit::text();
        const int cursor = cursorPosition();
        const int from = selectionStart();
        const int length = selectedText().size();
        if (!m_link->edit())
            return false;
        QLineEdit::setText(shown);
        if (length > 0)
            setSelection(from, length);
        else
            setCursorPosition(cursor);
    }
    // Marked at each change, because typing emits no dateChanged until the text is taken.
    m_link->setModified();
    return true;
}

bool DbDateEdit::dropChange()
{
    const bool typed = DateEdit::dropChange();
    // A picked or stepped date leaves nothing typed but is still unwritten, so the link is asked
    // as well.
    if (!typed && !m_link->isModified())
        return false;
    m_refused.clear();
    m_link->revert();
    return true;
}

void DbDateEdit::load()
{
    m_loading = true;
    db::Field *f = field();
    setReadOnly(!m_link->canModify());
    // Whatever the field holds, even a date of the old tables' "no date".
    applyDate(f ? f->asDate() : QDate());
    m_refused.clear();
    m_loading = false;
}

void DbDateEdit::write()
{
    db::Field *f = field();
    if (!f)
        return;
    // Taken from the text, not from m_date: commit() here does not call the base version, so
    // m_date may still hold the earlier date.
    const QString typed = QLineEdit::text().trimmed();
    if (typed.isEmpty()) {
        f->clear();
        return;
    }
    const QDate d = readTyped(typed);
    if (d.isValid())
        f->setAsDate(d);
    else
        f->setText(typed); // refused by the field, in its own words
}

} // namespace ui
