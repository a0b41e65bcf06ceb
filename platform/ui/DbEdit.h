#pragma once

#include "platform/ui/EditMask.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;

// An edit bound to a field. Shows the field's display text, or its edit text while focused.
// The first keystroke puts the dataset into edit state (refused keys leave everything as it
// was); the typed text is written into the field, as typed text (onSetText, onValidate,
// onChange), when the edit loses the focus, before the dataset posts, or on commit(). An
// empty edit makes the field empty (NULL), never 0. The field's size is the edit's maximum
// length; the field's edit mask (or the edit's own) limits what can be typed.
class DbEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit DbEdit(QWidget *parent = nullptr);
    DbEdit(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    QString fieldName() const;
    void setFieldName(const QString &name);
    db::Field *field() const;

    // An edit mask of the forms' notation ("00/0000;1;_"); empty: the field's own.
    QString editMask() const;
    void setEditMask(const QString &mask);
    // Read-only on top of the field's own read-only state.
    bool isFieldReadOnly() const;
    void setFieldReadOnly(bool readOnly);

    // Writes the pending text now; false when the field refused it (the error was shown).
    bool commit();
    bool isModified() const;

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void load();
    void write();
    void alignByDirection();
    EditMask currentMask() const;

    FieldDataLink *m_link;
    QString m_mask;
    bool m_readOnly = false;
    bool m_loading = false;
};

// A label showing a field's display text.
class DbLabel : public QLabel
{
    Q_OBJECT

public:
    explicit DbLabel(QWidget *parent = nullptr);
    DbLabel(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

private:
    FieldDataLink *m_link;
};

// A multi-line edit bound to a memo or text field; written like DbEdit. Over a sized text
// field it takes no more than the field holds: a key past it does nothing (as in DbEdit), and
// a paste or drop too long for it keeps what fits and tells the user the rest was left out.
class DbMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DbMemo(QWidget *parent = nullptr);
    DbMemo(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;
    bool commit();
    // The most characters the box takes: the size of a text field, 0 for no limit.
    int maxLength() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void load();
    bool startEdit();
    // Cuts what passed the limit, just before the cursor (what was just put in); the number of
    // characters cut.
    int keepWithinLimit();

    FieldDataLink *m_link;
    bool m_loading = false;
    bool m_cutting = false;
};

} // namespace ui
