/*
 * Lays out captioned, data-bound controls on a grid, left to right and row by row. The builders
 * create a control, bind it to the page's source, name it after its field and pass it through put
 * to place, which alone adds to the grid. The row and column cursor is shared by these calls, so
 * the order of calls is the order on the page.
 */
#include "pupils/FieldPage.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>

namespace pupils {

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

FieldPage::FieldPage(QWidget *page, db::DataSource *source, int columns)
    : m_page(page)
    , m_source(source)
    , m_grid(new QGridLayout(page))
    , m_columns(columns)
{
    // A logical column takes two grid columns: 2c for the caption, 2c + 1 for the control. The odd
    // ones alone stretch, so captions stay narrow.
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c * 2 + 1, 1);
}

void FieldPage::place(const char *caption, QWidget *w, int span)
{
    // A control too wide for the rest of the row moves down whole: with two columns, a span of 2
    // asked for at column 1 gives 3 > 2 and wraps.
    if (m_col + span > m_columns)
        wrap();
    if (caption)
        m_grid->addWidget(new QLabel(s(caption), m_page), m_row, m_col * 2);
    m_last = new QHBoxLayout;
    m_last->setContentsMargins(0, 0, 0, 0);
    m_last->addWidget(w, 1);
    // The span also covers the caption columns in between: span 2 from column 0 takes 3 grid
    // columns, 1 to 3.
    m_grid->addLayout(m_last, m_row, m_col * 2 + 1, 1, span * 2 - 1);
    m_col += span;
    if (m_col >= m_columns)
        wrap();
}

ui::DbEdit *FieldPage::edit(const char *caption, const char *field, int span)
{
    auto *e = new ui::DbEdit(m_source, s(field), m_page);
    e->setObjectName(s(field));
    return put(caption, e, span);
}

ui::DbDateEdit *FieldPage::date(const char *caption, const char *field)
{
    auto *e = new ui::DbDateEdit(m_source, s(field), m_page);
    e->setObjectName(s(field));
    return put(caption, e);
}

ui::DbRadioGroup *FieldPage::radios(const char *field, const char *title,
                                    const QStringList &items, const QStringList &values)
{
    auto *g = new ui::DbRadioGroup(QString(), items, m_source, s(field), m_page);
    g->setObjectName(s(field));
    if (!values.isEmpty())
        g->setValues(values);
    // As many columns as items puts the radios in a single row.
    g->setColumns(items.size());
    flatten(*g);
    return put(title, g);
}

ui::DbComboBox *FieldPage::combo(const char *caption, const char *field,
                                 const QStringList &items)
{
    auto *c = new ui::DbComboBox(items, m_source, s(field), m_page);
    c->setObjectName(s(field));
    // A long choice need not widen the page: the open list shows it whole.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return put(caption, c);
}

ui::DbLookupComboBox *FieldPage::lookup(const char *caption, const char *field,
                                        db::DataSource *list, const char *key, const char *shown)
{
    auto *c = new ui::DbLookupComboBox(m_page);
    c->setObjectName(s(field));
    c->setDataSource(m_source);
    c->setFieldName(s(field));
    c->setListSource(list);
    c->setKeyField(s(key));
    c->setListField(s(shown));
    return put(caption, c);
}

// m_last outlives the wrap after a full row, so the widget still joins the last control. Before a
// first placement the call does nothing.
void FieldPage::beside(QWidget *w)
{
    if (m_last)
        m_last->addWidget(w);
}

// place already wraps a full row, so call this to leave a row part-filled.
void FieldPage::wrap()
{
    ++m_row;
    m_col = 0;
}

// Call it after the last control, since the stretch goes to the row below the cursor as it stands
// now.
void FieldPage::stretch()
{
    m_grid->setRowStretch(m_row + 1, 1);
}

// The group must already have its layout, which is used here without a test.
void flatten(ui::DbRadioGroup &group)
{
    group.setTitle(QString());
    group.setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
    group.layout()->setContentsMargins(2, 0, 2, 0);
    group.layout()->setSpacing(2);
}

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *t : list)
        out << s(t);
    return out;
}

const QStringList &yesNo()
{
    static const QStringList values = {s("نعم"), s("لا")};
    return values;
}

} // namespace pupils
