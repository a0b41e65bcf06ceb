/*
 * Lets the user edit the categories of needy pupils in a grid bound straight to the shared data
 * module, so Data1 must exist before the form is built. The grid writes through S_Pauvre, and
 * closing is the moment at which a row still being edited is settled.
 */
#include "pupils/Pauvre1.h"

#include "data/Data1.h"
#include "platform/db/Db.h"
#include "platform/ui/DbGrid.h"
#include "shell/ClosingRows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TPauvre1 *Pauvre1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TPauvre1::TPauvre1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("Pauvre1"));
    setWindowTitle(s("قائمة فئات المعوزيين"));
    setPosition(Position::MainFormCenter);
    auto *layout = new QVBoxLayout(this);
    DBGrid1 = new ui::DbGrid(&Data1->S_Pauvre, this);
    DBGrid1->setObjectName(s("DBGrid1"));
    DBGrid1->setColumns({{s("Num"), s("الرقم"), 50},
                         {s("Label"), s("الفئــــــــــــة"), 260},
                         {s("Doc"), s("الوثائق المرفقة"), 360}});
    addColorTarget(DBGrid1);
    layout->addWidget(DBGrid1, 1);
    auto *note = new QLabel(s("يجب ترك التسجيل رقم 0 فارغا غير مستعمل"), this);
    note->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold"));
    layout->addWidget(note);
    SCButton1 = new QPushButton(
        s("               إغــــــــــــــــــــلاق              (Esc)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    addColorTarget(SCButton1);
    layout->addWidget(SCButton1, 0, Qt::AlignHCenter);
    setCancelButton(SCButton1);
    // The button and, as cancel button, Esc both lead to close, so the pending row is handled in
    // formClose alone.
    connectButton(SCButton1, [this] { close(); });
    resize(720, 420);
}

TPauvre1::~TPauvre1()
{
    // The global may already point to a newer form, which must not be cleared by the end of an
    // older one.
    if (Pauvre1 == this)
        Pauvre1 = nullptr;
}

void TPauvre1::formClose(CloseAction &action)
{
    db::Table &categories = Data1->Pauvre;
    if (categories.isEditing()) {
        // The source is notified before the row is stored, so that the bound grid is addressed
        // while the record is still in edit state.
        Data1->S_Pauvre.notifyUpdateData();
        // An empty new category is dropped, not stored.
        shell::storeUserRow(categories);
    }
    action = CloseAction::Free;
}
