#pragma once

#include <QDateEdit>

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;

// A date picker that shows and takes "dd/mm/yyyy", day first, in a right-to-left window.
// (QDateEdit in a right-to-left layout lays its sections out reversed: "dd/MM/yyyy" shows
// "2024/05/12". The edit keeps its right-to-left frame and takes the format that comes out
// day first.) It may be empty: setNull() shows nothing and date() is then invalid; Delete
// with the whole text selected empties it.
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The date, invalid when empty.
    QDate dateOrNull() const;
    void setDateOrNull(const QDate &date);
    bool isNull() const;
    void setNull();
    // Typed text "dd/mm/yyyy"; an empty text empties it. False when the text is no date.
    bool setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyFormat();
};

// A date edit bound to a date field; an empty field shows empty. The date is written when the
// edit loses the focus, before the dataset posts, or on commit().
class DbDateEdit : public DateEdit
{
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget *parent = nullptr);
    DbDateEdit(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;
    bool commit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void load();
    bool startEdit();

    FieldDataLink *m_link;
    bool m_loading = false;
};

} // namespace ui
