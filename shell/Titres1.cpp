/*
 * Lists the rows of the Titres table read-only and changes them one at a time through a modal
 * dialog. The new and change buttons first put the table into insert or edit state, then
 * editInDialog() shows TSC_Diag221 and ends that state with a post or a cancel. Deleting asks for
 * confirmation first. The table belongs to the shared Data1, so closing the window also clears its
 * master link and the filter of Divs.
 */
#include "shell/Titres1.h"

#include "data/Data1.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Interaction.h"
#include "shell/ClosingRows.h"
#include "shell/SC_Diag221.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TTitres1::TTitres1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Titres1"));
    setWindowTitle(s("الإجـــازات"));
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    // The format is set on the shared table's fields, not on the grid's columns, so 12.5 shows as
    // 12.50; a field that isn't found is skipped.
    for (const char *bound : {"Du", "Au"}) {
        if (db::Field *field = d.Titres.findField(s(bound)))
            field->displayFormat = s("0.00");
    }

    auto *layout = new QHBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&d.S_Titres, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Num"), s("الرمز"), 45},
                         {s("Du"), s("من"), 60},
                         {s("Au"), s("إلى"), 60},
                         {s("Label"), s("الإجــازة"), 120},
                         {s("NumObs"), s("الرمز"), 45},
                         {s("OBS"), s("ملاحظة مجلس الأساتذة"), 260}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setOptions(DBGrid1->options() | ui::DbGrid::RowSelect);
    addColorTarget(DBGrid1);
    // editInDialog() can rethrow, and Qt doesn't support exceptions leaving a slot, so the handler
    // is wrapped in guard().
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            ui::guard([this] { BitBtn2Click(); }, this));
    layout->addWidget(DBGrid1, 1);

    auto *buttons = new QVBoxLayout;
    SCButton2 = new QPushButton(s("جـديـــد"), this);
    SCButton2->setObjectName(s("SCButton2"));
    SCButton3 = new QPushButton(s("تغـــيير"), this);
    SCButton3->setObjectName(s("SCButton3"));
    SCButton4 = new QPushButton(s("حــــذف"), this);
    SCButton4->setObjectName(s("SCButton4"));
    SCButton1 = new QPushButton(s("غلق (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    for (QPushButton *b : {SCButton2, SCButton3, SCButton4, SCButton1}) {
        buttons->addWidget(b);
        addColorTarget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connectButton(SCButton2, [this] { BitBtn1Click(); });
    connectButton(SCButton3, [this] { BitBtn2Click(); });
    connectButton(SCButton4, [this] { BitBtn3Click(); });
    connectButton(SCButton1, [this] { FermmerClick(); });
    resize(700, 360);
}

void TTitres1::BitBtn1Click()
{
    Data1->Titres.insert();
    editInDialog();
}

void TTitres1::BitBtn2Click()
{
    if (Data1->Titres.isEmpty())
        return;
    Data1->Titres.edit();
    editInDialog();
}

// Needs Titres in insert or edit state on entry. Any result but Ok cancels, so a new row is
// dropped and a changed one keeps its old values.
void TTitres1::editInDialog()
{
    db::Table &titres = Data1->Titres;
    TSC_Diag221 dialog(this);
    if (dialog.showModal() != ui::ModalResult::Ok) {
        titres.cancel();
        return;
    }
    try {
        titres.post();
    } catch (...) {
        // Nothing half written: the row is dropped and the error shown.
        titres.cancel();
        throw;
    }
}

void TTitres1::BitBtn3Click()
{
    if (Data1->Titres.isEmpty())
        return;
    if (ui::interaction().confirm(s("هل تريد فعلا حذف الإجازة ؟"), this))
        Data1->Titres.remove();
}

void TTitres1::FermmerClick()
{
    close();
}

void TTitres1::formClose(CloseAction &action)
{
    TData1 &d = *Data1;
    // Done first, while the master link still stands. If it throws, the link, the filter and the
    // close action stay as they were.
    shell::storeUserRow(d.Titres);
    d.Titres.setMasterFields(QString());
    d.Titres.setMasterSource(nullptr);
    d.Divs.setFilter(QString());
    action = CloseAction::Free;
}
