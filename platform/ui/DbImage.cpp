/*
 * Two data-aware widgets whose source and field name live in a FieldDataLink, which reports back
 * through its load callback. DbImage turns the bound field's value into a picture, either from the
 * stored bytes or from a file named by the text. DbNavigator turns a button press into one dataset
 * call under runGuarded, then works out again which buttons may be pressed. Neither widget keeps a
 * copy of the dataset's state: both ask the link for the field or dataset at each use.
 */
#include "platform/ui/DbImage.h"

#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/db/Field.h"
#include "platform/ui/DataLink.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace ui {

DbImage::DbImage(QWidget *parent)
    : ImageBox(parent)
    , m_link(new FieldDataLink(this))
{
    m_link->load = [this] { load(); };
}

DbImage::DbImage(db::DataSource *source, const QString &fieldName, QWidget *parent)
    : DbImage(parent)
{
    // The name goes in before the source, so the source is attached with its field already named.
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

void DbImage::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbImage::setFieldName(const QString &name)
{
    m_link->setFieldName(name);
}

db::Field *DbImage::field() const
{
    return m_link->field();
}

void DbImage::load()
{
    db::Field *f = field();
    if (!f || f->isNull()) {
        clearImage();
        return;
    }
    if (f->type() == db::FieldType::Graphic || f->type() == db::FieldType::Blob) {
        QImage image;
        // Bytes that cannot be decoded leave the QImage null, and that null image is what gets
        // shown.
        image.loadFromData(f->value().toByteArray());
        setImage(image);
        return;
    }
    // Trimming makes a name of blanks count as empty, and the resolver receives the trimmed name.
    const QString name = f->asString().trimmed();
    if (name.isEmpty()) {
        clearImage();
        return;
    }
    loadFile(pathResolver ? pathResolver(name) : name);
}

DbNavigator::DbNavigator(QWidget *parent)
    : QWidget(parent)
    , m_link(new FieldDataLink(this))
{
    // The table is indexed by the Button value, so its rows must keep the enum's order: defs[4] is
    // Insert, "+".
    struct Def
    {
        const char *symbol;
        const char *hint;
    };
    // Symbols for a right-to-left bar: "first" points right.
    static const Def defs[] = {
        {"⏭", "الأول"}, {"▶", "السابق"}, {"◀", "التالي"}, {"⏮", "الأخير"},
        {"+", "إضافة"}, {"−", "حذف"},    {"▲", "تعديل"},  {"✓", "حفظ"},
        {"✕", "إلغاء"}, {"↻", "تحديث"},
    };
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // Refresh must stay the last enumerator, since it ends the loop. Appending in this order makes
    // m_buttons[i] the button for Button(i), which updateButtons() relies on.
    for (int i = 0; i <= Refresh; ++i) {
        auto *b = new QToolButton(this);
        b->setText(QString::fromUtf8(defs[i].symbol));
        b->setToolTip(QString::fromUtf8(defs[i].hint));
        // Without focus of their own, the buttons leave the keyboard in the control being edited.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { click(Button(i)); });
        layout->addWidget(b);
        m_buttons << b;
    }
    m_link->load = [this] { updateButtons(); };
    // With no source attached yet, this disables all the buttons.
    updateButtons();
}

DbNavigator::DbNavigator(db::DataSource *source, QWidget *parent)
    : DbNavigator(parent)
{
    setDataSource(source);
}

db::DataSource *DbNavigator::dataSource() const
{
    return m_link->dataSource();
}

void DbNavigator::setDataSource(db::DataSource *source)
{
    m_link->setDataSource(source);
}

void DbNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setVisible(buttons.contains(Button(i)));
}

QToolButton *DbNavigator::button(Button which) const
{
    // value() gives null for an index outside the list.
    return m_buttons.value(which);
}

void DbNavigator::click(Button which)
{
    db::Dataset *ds = m_link->dataset();
    if (!ds || !ds->isActive())
        return;
    const bool done = runGuarded(
        [&] {
            switch (which) {
            case First: ds->first(); break;
            case Prior: ds->prior(); break;
            case Next: ds->next(); break;
            case Last: ds->last(); break;
            case Insert: ds->insert(); break;
            case Delete:
                if (!confirmDelete || interaction().confirm(confirmDeleteText, window()))
                    ds->remove();
                break;
            case Edit: ds->edit(); break;
            case Post: ds->post(); break;
            case Cancel: ds->cancel(); break;
            case Refresh: ds->refresh(); break;
            }
        },
        window());
    // Runs after a failed action too, as the dataset may have changed state before failing;
    // clicked is emitted only on success.
    updateButtons();
    if (done)
        emit clicked(which);
}

void DbNavigator::updateButtons()
{
    db::Dataset *ds = m_link->dataset();
    const bool active = ds && ds->isActive();
    const bool editing = active && ds->isEditing();
    const bool browsing = active && !editing;
    // An inactive dataset counts as empty, which also keeps a null ds from being dereferenced.
    // While browsing three rows with bof() true and eof() false, First, Prior, Post and Cancel are
    // disabled and the rest enabled.
    const bool empty = !active || ds->isEmpty();
    m_buttons[First]->setEnabled(browsing && !ds->bof());
    m_buttons[Prior]->setEnabled(browsing && !ds->bof());
    m_buttons[Next]->setEnabled(browsing && !ds->eof());
    m_buttons[Last]->setEnabled(browsing && !ds->eof());
    m_buttons[Insert]->setEnabled(browsing);
    m_buttons[Delete]->setEnabled(browsing && !empty);
    m_buttons[Edit]->setEnabled(browsing && !empty);
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(browsing);
}

} // namespace ui
