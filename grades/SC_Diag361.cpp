/*
 * Lists the schools and, on OK, previews the report of the selected one. The grid moves the shared
 * Ecoles cursor, so the selected row is simply the table's current record. BitBtn1Click narrows
 * that table to the one school and runs the form's query with its number, then a scope guard puts
 * the table back for the next choice.
 */
#include "grades/SC_Diag361.h"

#include "data/Data1.h"
#include "grades/SC_Etat391.h"
#include "platform/db/Field.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Diag361::TSC_Diag361(TSC_Etat391 *form, QWidget *parent)
    : ui::Form(parent)
    , m_form(form)
{
    setObjectName(u("SC_Diag361"));
    setWindowTitle(u("مقارنة نتائج السنة 1م مع معدل السنة السادسة حسب المدارس"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&Data1->S_Ecoles, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Label"), u("إسم المدرسة"), 300}});
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    DBGrid1->setReadOnly(true);
    layout->addWidget(DBGrid1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("إلغاء (Esc)"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    for (QWidget *w : {static_cast<QWidget *>(DBGrid1), static_cast<QWidget *>(BitBtn1),
                       static_cast<QWidget *>(BitBtn2)})
        addColorTarget(w);
    connectButton(BitBtn1, [this] { BitBtn1Click(); });
    connectButton(BitBtn2, [] {}, ui::ModalResult::Cancel);
}

void TSC_Diag361::BitBtn1Click()
{
    db::Table &schools = Data1->Ecoles;
    // Taken before the filter changes, so that the guard can return to the row the user had
    // selected.
    const auto remembered = schools.bookmark();
    const qint64 num = schools.field(u("Num")).asInteger();
    // For a school whose Num is 12 the filter reads "num=12".
    schools.setFilter(QStringLiteral("num=%1").arg(num));
    schools.setFiltered(true);
    // Undoes the filter when the function is left, even by an exception from the query or the
    // preview. The filter goes first, so that the bookmark is looked up in the full list.
    struct Restore
    {
        db::Table &schools;
        db::Bookmark mark;
        ~Restore()
        {
            schools.setFiltered(false);
            schools.setFilter({});
            schools.gotoBookmark(mark);
        }
    } restore{schools, remembered};
    // Closed first so that the reopening below runs with the new parameter rather than keeping
    // rows of an earlier school.
    m_form->Query1.close();
    m_form->Query1.setParam(u("num"), num);
    m_form->Query1.open();
    m_form->QuickRep1.preview();
    m_form->Query1.close();
}
