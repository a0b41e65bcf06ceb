#pragma once

#include <QStringList>

class QGridLayout;
class QWidget;

namespace db {
class DataSource;
} // namespace db

namespace ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbLookupComboBox;
class DbRadioGroup;
} // namespace ui

namespace pupils {

// A page of captioned controls bound to one record, two columns of them (or as many as asked)
// filled row by row: the data pages of the registers that keep a copy of a pupil's record.
class FieldPage
{
public:
    FieldPage(QWidget *page, db::DataSource *source, int columns = 2);

    QWidget *page() const { return m_page; }

    // A control with its caption (none when caption is null), over span columns.
    template<typename W>
    W *put(const char *caption, W *w, int span = 1)
    {
        place(caption, w, span);
        return w;
    }
    ui::DbEdit *edit(const char *caption, const char *field, int span = 1);
    ui::DbDateEdit *date(const char *caption, const char *field);
    // Radios in one flat row of one column, the title as their caption; values stored in place
    // of the captions when given.
    ui::DbRadioGroup *radios(const char *field, const char *title, const QStringList &items,
                             const QStringList &values = {});
    ui::DbComboBox *combo(const char *caption, const char *field, const QStringList &items);
    ui::DbLookupComboBox *lookup(const char *caption, const char *field, db::DataSource *list,
                                 const char *key, const char *shown);
    // A control beside the last one placed, in its cell (a picker button).
    void beside(QWidget *w);
    // The next control starts a new row.
    void wrap();
    // Rows keep their height; the space left goes below them.
    void stretch();

private:
    void place(const char *caption, QWidget *w, int span);

    QWidget *m_page;
    db::DataSource *m_source;
    QGridLayout *m_grid;
    class QHBoxLayout *m_last = nullptr;
    int m_columns;
    int m_row = 0;
    int m_col = 0;
};

// A radio group as one flat row of radios, without its box and its title: a row of boxes keeps
// its height, and the title goes where a box's caption does (the caller places it).
void flatten(ui::DbRadioGroup &group);

// Texts from UTF-8 literals.
QStringList texts(std::initializer_list<const char *> list);
// "نعم" and "لا", as the yes/no fields of a pupil hold them.
const QStringList &yesNo();

} // namespace pupils
