/*
 * Edits the group and pupil counts of a primary school below a grid of the schools. The base
 * window supplies the grid with its two columns and the close button; the constructor then adds
 * two blocks of edits bound to the same data source, so they show the grid's current row. Closing
 * the window stores the row being edited.
 */
#include "shell/Ecoprofs1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEcoprofs1::TEcoprofs1(QWidget *parent)
    : CodeTableWindow(s("Ecoprofs1"), s("تعداد التلاميذ"), &Data1->S_Etablis,
                      {{s("Nom"), s("إسم الإبتدائية"), 220}, {s("Comm"), s("البلديـــــة"), 160}},
                      s("غلــــــــــــق (Esc)"), {}, parent)
{
    db::DataSource *source = &Data1->S_Etablis;
    auto *cycles = new QHBoxLayout;
    auto *counts = new QGridLayout;
    // A negative row sends the edit to the cycles line, where column is ignored; otherwise it
    // lands in the counts grid at that cell.
    const auto box = [&](const QString &field, int row, int column) {
        auto *edit = new ui::DbEdit(source, field, this);
        edit->setObjectName(field);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaximumWidth(60);
        // The pupil counts and the totals are calculated: they cannot be typed.
        if (db::Field *f = edit->field(); f && f->kind() != db::FieldKind::Data)
            edit->setFieldReadOnly(true);
        if (row < 0)
            cycles->addWidget(edit);
        else
            counts->addWidget(edit, row, column);
        return edit;
    };
    // Groups per cycle.
    cycles->addWidget(new QLabel(s("عدد الأفواج :"), this));
    cycles->addWidget(new QLabel(s("الطور الأول :"), this));
    box(s("T1"), -1, 0);
    cycles->addWidget(new QLabel(s("الطور الثاني :"), this));
    box(s("T2"), -1, 0);
    cycles->addWidget(new QLabel(s("المجموع :"), this));
    box(s("T3"), -1, 0);
    cycles->addStretch();

    const char *years[] = {"تحض", "س1", "س2", "س3", "س4", "س5", "س6", "المجموع :"};
    for (int c = 0; c < 8; ++c)
        counts->addWidget(new QLabel(s(years[c]), this), 1, c + 1, Qt::AlignCenter);
    struct Line
    {
        const char *caption;
        const char *pattern; // %1: the year 0 to 6
        const char *total;
    };
    const Line lines[] = {{"عدد الأفواج :", "G%1", "GT"},
                          {"إناث :", "E%1F", "ETF"},
                          {"ذكور :", "E%1G", "ETG"},
                          {"المجموع :", "E%1", "ET"}};
    int row = 2;
    for (const Line &line : lines) {
        counts->addWidget(new QLabel(s(line.caption), this), row, 0);
        // For year 2 the girls' pattern E%1F becomes field E2F in column 3, because column 0 holds
        // the caption; the line's total follows the seven years in column 8.
        for (int year = 0; year <= 6; ++year)
            box(QString::fromLatin1(line.pattern).arg(year), row, year + 1);
        box(s(line.total), row, 8);
        ++row;
    }
    // Under the grid, above the close button.
    auto *main = static_cast<QBoxLayout *>(layout());
    // The button's index is looked up again for the second insert because the first one moves it
    // down by one; cycles therefore stays above counts.
    main->insertLayout(main->indexOf(closeButton), cycles);
    main->insertLayout(main->indexOf(closeButton), counts);
    resize(620, 520);
}

void TEcoprofs1::formClose(CloseAction &action)
{
    Q_UNUSED(action);
    storeCurrent();
}
