#pragma once

#include "platform/db/Field.h"

#include <QList>
#include <QObject>

#include <functional>

namespace db {

class Dataset;
class Field;

// What controls and detail datasets watch on a dataset.
class DataSource : public QObject
{
    Q_OBJECT

public:
    explicit DataSource(Dataset *dataset = nullptr, QObject *parent = nullptr);
    ~DataSource() override;

    Dataset *dataset() const;
    void setDataset(Dataset *dataset);

    // When on (the default), a control that starts typing puts the dataset in edit state.
    bool autoEdit() const;
    void setAutoEdit(bool autoEdit);
    bool isEnabled() const;
    void setEnabled(bool enabled);

    // The handlers: onDataChange on a move or refresh (field nullptr) and on a field's
    // change; onStateChange when the dataset opens, closes or changes state.
    std::function<void(DataSource &, Field *field)> onDataChange;
    std::function<void(DataSource &)> onStateChange;

    // Details and parameter queries that follow this source, called before the signals with
    // plain calls (so their errors reach the code that moved the master). For the layer.
    void addFollower(const void *owner, std::function<void(Field *field)> follow);
    void removeFollower(const void *owner);

    // Called by the dataset.
    void notifyDataChanged(Field *field);
    void notifyStateChanged();
    void notifyUpdateData();
    // A control holds typing not written into its field yet (a memo writes at focus-out).
    bool holdsUnwrittenInput();

signals:
    // A move, refresh or reopen (field nullptr), or one field's new value.
    void dataChanged(db::Field *field);
    // Opened, closed, or browse/edit/insert changed.
    void stateChanged();
    // Before a post: editing controls write their pending text into their fields.
    void updateData();
    // Asked by holdsUnwrittenInput(): a control with typing not written sets *holds.
    void askUnwrittenInput(bool *holds);

private:
    struct Follower
    {
        const void *owner;
        std::function<void(Field *)> follow;
    };
    QList<Follower> m_followers;
    Dataset *m_dataset = nullptr;
    bool m_autoEdit = true;
    bool m_enabled = true;
};

} // namespace db
