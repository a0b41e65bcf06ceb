#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPointer>

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;
class MonthCalendar;

// A date typed and read as "dd/mm/yyyy", left to right, day first, in every window. (QDateEdit
// reverses its sections in a right-to-left layout, steps the date on a click in its text and
// keeps Tab for its sections; a line edit does none of that.)
// The first key typed after the field is entered starts a new date from the day: "16032026"
// and "16/03/2026" give 16/03/2026 (the slashes come by themselves). A click only places the
// cursor; typing over a whole date then replaces its digits in place. The typed text is taken
// on Enter, when the field is left, or on commit(): a text that is no date is refused with an
// Arabic message and kept for correction. Up and Down step the day, month or year under the
// cursor; Alt+Down or the button opens the calendar. It may be empty: date() is then invalid;
// Delete or Backspace over the whole text empties it.
class DateEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The date shown, invalid when empty.
    QDate date() const;
    void setDate(const QDate &date);
    QDate dateOrNull() const;
    void setDateOrNull(const QDate &date);
    bool isNull() const;
    void setNull();
    // Typed text "dd/mm/yyyy"; an empty text empties it. False when the text is no date.
    bool setText(const QString &text);

    // Takes what was typed; false when it is no date (the refusal was shown).
    virtual bool commit();

    // The text of the refusal of a typed text that is no date.
    static QString refusalText(const QString &typed);
    // A typed date: "d/m/yyyy" (also a two-digit year) or eight digits "ddmmyyyy", its year
    // from 1900 to 2100; invalid when it is none.
    static QDate readTyped(const QString &text);

    void showCalendar();
    // The open calendar, or null.
    MonthCalendar *calendar() const;

signals:
    void dateChanged(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

    // Before the user changes the date: false keeps it as it is.
    virtual bool startChange();
    // Esc: drops what was typed; false when there was nothing to drop.
    virtual bool dropChange();
    // Shows date, dropping what was typed.
    void showDate(const QDate &date);
    // The date shown becomes date, with dateChanged.
    void applyDate(const QDate &date);

private:
    void typeCharacter(QChar c);
    void step(int delta);
    void pickFromCalendar(const QDate &date);

    QDate m_date;
    bool m_typing = false;
    // Entered and nothing typed or clicked since: the next key starts a new date.
    bool m_fresh = false;
    QPointer<QWidget> m_popup;
    MonthCalendar *m_calendar = nullptr;
    QString m_refused;
};

// A date edit bound to a date field; an empty field shows empty. The date is written when the
// edit is left, on Enter, before the dataset posts, or on commit(); a typed text that is no date
// is refused in the field's words and nothing is written.
class DbDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;
    bool commit() override;

protected:
    bool startChange() override;
    bool dropChange() override;

private:
    void load();
    void write();

    FieldDataLink *m_link;
    bool m_loading = false;
    // A text the field refused, not shown again until it changes.
    QString m_refused;
};

} // namespace ui
