#pragma once

#include <QComboBox>
#include <QPointer>
#include <QVariant>

class QStandardItemModel;
class QTableView;

namespace db {
class DataSource;
class Dataset;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;

// A list-only combo box showing the rows of a list dataset (listField, or several fields
// "Mat;PreNom;Nom" shown as columns) and standing for their keyField. Bound to a field of a
// data source, a choice writes the chosen key into that field at once (into the key fields
// when the bound field is a lookup field, whose own list then serves). Unbound, keyValue()
// is the choice. The list dataset's cursor follows the key.
class DbLookupComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit DbLookupComboBox(QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

    db::DataSource *listSource() const;
    void setListSource(db::DataSource *source);
    QString keyField() const;
    void setKeyField(const QString &name);
    QString listField() const;
    void setListField(const QString &names);
    void setDropDownRows(int rows);

    // The key shown; set by code it changes what is shown, not the bound field.
    QVariant keyValue() const;
    void setKeyValue(const QVariant &key);

    // Re-reads the list.
    void refreshList();

signals:
    // A user's choice, after the field was written.
    void keyChosen(const QVariant &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;

private:
    db::Dataset *listDataset() const;
    QString effectiveKeyField() const;
    QStringList effectiveListFields() const;
    db::Field *keyTarget() const;
    void buildList();
    void listChanged();
    void load();
    void showKey();
    void choose(int index);
    void followKey();

    FieldDataLink *m_link;
    QPointer<db::DataSource> m_listSource;
    QStandardItemModel *m_model;
    QString m_keyField;
    QString m_listField;
    QVariant m_key;
    db::Dataset *m_builtFrom = nullptr;
    QPointer<QTableView> m_table; // the drop-down of a list of several fields
    bool m_listDirty = false;
    bool m_rebuildPending = false;
    bool m_busy = false;
};

// Whether two key values are the same key (1 and 1.0 and "1" are).
bool sameKey(const QVariant &a, const QVariant &b);

} // namespace ui
