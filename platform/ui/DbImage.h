#pragma once

#include "platform/ui/Controls.h"

#include <QWidget>

#include <functional>

class QToolButton;

namespace db {
class DataSource;
class Field;
} // namespace db

namespace ui {

class FieldDataLink;

// A picture bound to a field: the image stored in a graphic (or binary) field, or the picture
// file named by a text field (the name passes through pathResolver first, for names written
// Windows-style). Shows nothing for an empty field or a missing or unreadable file.
class DbImage : public ImageBox
{
    Q_OBJECT

public:
    explicit DbImage(QWidget *parent = nullptr);
    DbImage(db::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(db::DataSource *source);
    void setFieldName(const QString &name);
    db::Field *field() const;

    std::function<QString(const QString &)> pathResolver;

private:
    void load();

    FieldDataLink *m_link;
};

// The record navigator: first, prior, next, last, insert, delete, edit, post, cancel and
// refresh, enabled by the dataset's state. Delete asks first (confirmDelete).
class DbNavigator : public QWidget
{
    Q_OBJECT

public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

    explicit DbNavigator(QWidget *parent = nullptr);
    explicit DbNavigator(db::DataSource *source, QWidget *parent = nullptr);

    db::DataSource *dataSource() const;
    void setDataSource(db::DataSource *source);
    void setVisibleButtons(const QList<Button> &buttons);
    QToolButton *button(Button which) const;

    bool confirmDelete = true;
    QString confirmDeleteText = QStringLiteral("Supprimer l'enregistrement ?");

    // Acts as a click on the button would (guarded).
    void click(Button which);

signals:
    void clicked(ui::DbNavigator::Button which);

private:
    void updateButtons();

    FieldDataLink *m_link;
    QList<QToolButton *> m_buttons;
};

} // namespace ui
