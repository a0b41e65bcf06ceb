#pragma once

#include "platform/ui/DbGrid.h"
#include "platform/ui/Form.h"

#include <QList>
#include <QStringList>

class QPushButton;

namespace db {
class Dataset;
class DataSource;
} // namespace db

// The common shape of the small code-table editors: a grid over the data module's dataset,
// the rules for its users printed under it, and one close button.
class CodeTableWindow : public ui::Form
{
    Q_OBJECT

public:
    ui::DbGrid *DBGrid1 = nullptr;
    QPushButton *closeButton = nullptr;

    // Rules printed under the code tables that other records refer to by number.
    static QStringList codeRules();

protected:
    CodeTableWindow(const QString &objectName, const QString &caption, db::DataSource *source,
                    const QList<ui::GridColumn> &columns, const QString &closeCaption,
                    const QStringList &notes, QWidget *parent);

    db::Dataset &dataset() const;
    // Posts the row being edited or inserted when it holds what the user put there; a row
    // holding only the program's defaults is dropped.
    void storePending();
    // Puts the current row in edit state and posts it (nothing on an empty table); a new row
    // holding only the program's defaults is dropped first.
    void storeCurrent();

private:
    db::DataSource *m_source;
};
