/*
 * Edits the charges table through a grid on the S_Charges source. OK stores a pending row, while
 * the delete button drops a new row or removes a stored one. Data1 must exist before the dialog is
 * made, since the constructor binds the grid to it.
 */
#include "staff/SC_Dialog41.h"

#include "data/Data1.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the dialog is destroyed.
QPointer<TSC_Dialog41> SC_Dialog41;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TSC_Dialog41::TSC_Dialog41(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("SC_Dialog41"));
    setWindowTitle(u("أنجزت من طرف"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&Data1->S_Charges, this);
    DBGrid1->setObjectName(u("DBGrid1"));
    DBGrid1->setColumns({{u("Nom"), u("الإسم و اللقب"), 300}});
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(u("موافق (Entr)"), this);
    BitBtn1->setObjectName(u("BitBtn1"));
    BitBtn2 = new QPushButton(u("حــــذف"), this);
    BitBtn2->setObjectName(u("BitBtn2"));
    for (QPushButton *b : {BitBtn1, BitBtn2}) {
        addColorTarget(b);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connectButton(BitBtn1, [this] { okClick(); }, ui::ModalResult::Ok);
    connectButton(BitBtn2, [this] { deleteClick(); });
    resize(380, 320);
}

void TSC_Dialog41::okClick()
{
    // Typed text has to reach the row before its state is tested and the row posted.
    Data1->S_Charges.notifyUpdateData();
    db::Table &charges = Data1->charges;
    if (charges.state() == db::State::Edit || charges.state() == db::State::Insert)
        charges.post();
}

void TSC_Dialog41::deleteClick()
{
    db::Table &charges = Data1->charges;
    // A row still being inserted is not stored yet, so it is cancelled; going on to remove could
    // delete another clerk, the one that becomes current.
    if (charges.state() == db::State::Insert) {
        charges.cancel();
        return;
    }
    if (charges.isActive() && !charges.isEmpty())
        charges.remove();
}
