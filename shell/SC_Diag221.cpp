/*
 * A form that edits the current row of the Titres table through bound controls: two bounds, a
 * distinction chosen by its text and a remark looked up in another table. The controls work on the
 * row's fields, and the OK handler turns the distinction's text into its number in Num of the same
 * row. The constructor takes its sources from the data module, so Data1 must exist before the form
 * is built.
 */
#include "shell/SC_Diag221.h"

#include "data/Data1.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbLookupComboBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

QStringList TSC_Diag221::labels()
{
    // The place in this list is the stored code less one, so moving or inserting an entry changes
    // what the codes already stored mean.
    return {s("توبيخ"),    s("إنذار"), s("لا شيء"),       s("لوحة شرف"),
            s("تشجيع"), s("تهنئة"), s("تهنئة بامتياز")};
}

TSC_Diag221::TSC_Diag221(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("SC_Diag221"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    TData1 &d = *Data1;
    db::DataSource *source = &d.S_Titres;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Du = new ui::DbEdit(source, s("Du"), this);
    Du->setObjectName(s("Du"));
    form->addRow(s("من :"), Du);
    Au = new ui::DbEdit(source, s("Au"), this);
    Au->setObjectName(s("Au"));
    form->addRow(s("إلى :"), Au);
    Label = new ui::DbComboBox(labels(), source, s("Label"), this);
    Label->setObjectName(s("Label"));
    form->addRow(s("الإجازة :"), Label);
    NumObs = new ui::DbLookupComboBox(this);
    NumObs->setObjectName(s("NumObs"));
    // Two sources meet in this control: the list comes from S_Observ, shown by Label, and the Num
    // of the chosen remark is kept in NumObs of the distinction's row.
    NumObs->setListSource(&d.S_Observ);
    NumObs->setKeyField(s("Num"));
    NumObs->setListField(s("Label"));
    NumObs->setDropDownRows(15);
    NumObs->setDataSource(source);
    NumObs->setFieldName(s("NumObs"));
    form->addRow(s("الملاحظة :"), NumObs);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    SCButton1 = new QPushButton(s("موافق (Entr)"), this);
    SCButton1->setObjectName(s("SCButton1"));
    SCButton2 = new QPushButton(s("إلغاء (Esc)"), this);
    SCButton2->setObjectName(s("SCButton2"));
    buttons->addWidget(SCButton1);
    buttons->addWidget(SCButton2);
    addColorTarget(SCButton1);
    addColorTarget(SCButton2);
    layout->addLayout(buttons);
    connectButton(SCButton1, [this] { BitBtn2Click(); }, ui::ModalResult::Ok);
    connectButton(SCButton2, [] {}, ui::ModalResult::Cancel);
}

void TSC_Diag221::BitBtn2Click()
{
    db::Table &titres = Data1->Titres;
    // The third entry has index 2 and gives 3; a text that is not in the list has index -1 and
    // gives 0.
    const int code = labels().indexOf(titres.field(s("Label")).asString()) + 1;
    if (titres.state() == db::State::Browse)
        titres.edit();
    titres.field(s("Num")).setValue(code);
}
