/*
 * Shows a list of schools that serves either for browsing or, after showPicker, for choosing one.
 * When the design enables searching, an event filter on the grid turns typed characters into a
 * growing prefix, shown in Edit1, and moves the table to a matching name.
 */
#include "pupils/SchoolList.h"

#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "pupils/Rech1.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

namespace pupils {

SchoolList::SchoolList(const Design &design, QWidget *parent)
    : shell::SchoolListWindow(design.objectName, design.caption, design.schools, design.source,
                              design.tableName, parent)
{
    auto *layout = new QVBoxLayout(this);
    auto *search = new QHBoxLayout;
    Edit1 = new QLineEdit(this);
    // Read-only because its text is built from keys typed in the grid.
    Edit1->setObjectName(s("Edit1"));
    Edit1->setReadOnly(true);
    auto *searchLabel = new QLabel(s("بحث :"), this);
    search->addWidget(searchLabel);
    search->addWidget(Edit1, 1);
    layout->addLayout(search);
    searchLabel->setVisible(design.search);
    Edit1->setVisible(design.search);

    addList(layout);
    // Must follow addList, which creates the grid.
    if (design.search)
        DBGrid1->installEventFilter(this);
    showCloseOnly();
    resize(560, 460);
}

void SchoolList::showPicker(const QVariant &num)
{
    BtnClose->hide();
    BtnConf->show();
    BtnAnnul->show();
    setDefaultButton(BtnConf);
    setCancelButton(BtnAnnul);
    db::Table &list = m_schools;
    if (!list.isActive())
        list.open();
    // A null number, or one no longer in the list, falls back to the first school.
    if (num.isNull() || !list.locate(s("Num"), num))
        list.first();
}

QVariant SchoolList::chosenNumber() const
{
    db::Table &list = m_schools;
    if (!list.isActive() || list.isEmpty())
        return {};
    return list.field(s("Num")).value();
}

void SchoolList::DBGrid1KeyDown(int key)
{
    // Moving by hand abandons the prefix, so the next letter starts a new search.
    if (isNavigationKey(key))
        Edit1->clear();
}

void SchoolList::DBGrid1KeyPress(QChar key)
{
    if (key.unicode() == 0) {
        Edit1->clear();
        return;
    }
    Edit1->setText(Edit1->text() + key);
    // Letters compared as typed: the first school whose name begins with the text.
    m_schools.locate(s("Label"), Edit1->text(), db::LocateOption::PartialKey);
}

bool SchoolList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        bool taken = false;
        ui::runGuarded([&] {
            // Navigation keys clear the prefix but still reach the grid. Printable characters are
            // consumed; others, such as Backspace, pass through.
            DBGrid1KeyDown(key->key());
            if (isNavigationKey(key->key()) || key->text().isEmpty())
                return;
            const QChar c = key->text().at(0);
            if (c.unicode() == 0 || c.isPrint()) {
                DBGrid1KeyPress(c);
                taken = true;
            }
        }, this);
        return taken;
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace pupils
