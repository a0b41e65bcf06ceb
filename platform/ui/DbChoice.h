#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;

// The texts a logical value is stored as by the check boxes and radio groups of the forms.
QString trueText();  // "Vrai"
QString falseText(); // "Faux"

// A check box bound to a field. A logical field is checked when true; any other field when its
// text is one of valueChecked (';'-separated, case-insensitive), default "Vrai" and "Faux".
// A click writes the field at once.
class DbCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit DbCheckBox(QWidget *parent = nullptr);
    DbCheckBox(const QString &text, db::DataSource *source, const QString &fieldName,
               QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

    QString valueChecked() const;
    void setValueChecked(const QString &value);
    QString valueUnchecked() const;
    void setValueUnchecked(const QString &value);

protected:
    void nextCheckState() override;

private:
    void load();

    FieldDataLink *m_link;
    QString m_checked;
    QString m_unchecked;
};

// A group of radio buttons bound to a field: button i stands for values[i] (its caption when
// no values are given). A logical field takes "Vrai"/"Faux" (or "True"/"False") as true and
// false. A click writes the field at once; a value matching no button checks none.
class DbRadioGroup : public QGroupBox
{
    Q_OBJECT

public:
    explicit DbRadioGroup(QWidget *parent = nullptr);
    DbRadioGroup(const QString &title, const QStringList &items, db::DataSource *source,
                 const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

    QStringList items() const;
    void setItems(const QStringList &items);
    QStringList values() const;
    void setValues(const QStringList &values);
    int columns() const;
    void setColumns(int columns);
    // The checked button, -1 for none.
    int itemIndex() const;
    void setItemIndex(int index);
    // The value of the checked button, empty for none.
    QString value() const;

signals:
    void itemClicked(int index);

private:
    void rebuild();
    void load();
    void choose(int index);

    FieldDataLink *m_link;
    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QStringList m_items;
    QStringList m_values;
    int m_columns = 1;
};

// A combo box bound to a text field. List-only (the default) offers only its items; an
// editable one takes any text. A choice writes the field at once; typed text is written like
// DbEdit's.
class DbComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbComboBox(QWidget *parent = nullptr);
    DbComboBox(const QStringList &items, db::DataSource *source, const QString &fieldName,
               QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

    bool isListOnly() const;
    void setListOnly(bool listOnly);
    void setDropDownRows(int rows);
    bool commit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;

private:
    void load();

    FieldDataLink *m_link;
    bool m_loading = false;
};

} // namespace ui
