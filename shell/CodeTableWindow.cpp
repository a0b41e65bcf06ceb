/*
 * Builds a window from a caption, a data source, grid columns and notes, and gives derived windows
 * two ways to write the current row. Both first notify the source and then look at the dataset's
 * state. storePending settles a row already in edit, while storeCurrent also puts a browsed row in
 * edit and posts it.
 */
#include "shell/CodeTableWindow.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Typing.h"
#include "shell/ClosingRows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QStringList CodeTableWindow::codeRules()
{
    return {QString::fromUtf8("التسجيل رقم 0 لا يملئ"),
            QString::fromUtf8("يجب عدم تغيير أرقام التسجيلات الحالية"),
            QString::fromUtf8("و إستعمل أرقام أخرى لتسجيلاتك الشخصية")};
}

CodeTableWindow::CodeTableWindow(const QString &objectName, const QString &caption,
                                 db::DataSource *source, const QList<ui::GridColumn> &columns,
                                 const QString &closeCaption, const QStringList &notes,
                                 QWidget *parent)
    : ui::Form(parent)
    , m_source(source)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(source, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns);
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    for (const QString &note : notes) {
        auto *label = new QLabel(note, this);
        label->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
        layout->addWidget(label);
    }
    closeButton = new QPushButton(closeCaption, this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    addColorTarget(closeButton);
    layout->addWidget(closeButton);
    connectButton(closeButton, [this] { close(); });
    // Starts at 60 and adds each column's width, or 100 for a column without one. Columns of 50
    // and 300 give 410; a single column of 90 gives 150, which the minimum raises to 320.
    int width = 60;
    for (const ui::GridColumn &column : columns)
        width += column.width > 0 ? column.width : 100;
    resize(qMax(width, 320), 420);
}

db::Dataset &CodeTableWindow::dataset() const
{
    return *m_source->dataset();
}

void CodeTableWindow::storePending()
{
    // Comes before storeUserRow, which judges the row by its state and contents at that moment.
    m_source->notifyUpdateData();
    shell::storeUserRow(dataset());
}

void CodeTableWindow::storeCurrent()
{
    m_source->notifyUpdateData();
    db::Dataset &d = dataset();
    // A new row holding only the program's defaults is dropped, not stored.
    if (d.state() == db::State::Insert && !db::hasUserInput(d))
        d.cancel();
    // Tested after the cancel above, which may leave an empty table in browse state. An empty
    // table with a new row in Insert state goes on to the post.
    if (!d.isActive() || (d.isEmpty() && d.state() == db::State::Browse))
        return;
    if (d.state() == db::State::Browse)
        d.edit();
    d.post();
}
