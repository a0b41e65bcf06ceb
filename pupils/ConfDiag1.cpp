/*
 * Lays out a small modal dialog of three data-bound edits and an OK and a Cancel button, held in
 * one global pointer. The constructor builds the widgets and gives them a default binding; callers
 * then use bind to point them at another record source and date field. OK commits the edits, while
 * Cancel commits nothing.
 */
#include "pupils/ConfDiag1.h"

#include "data/Data1.h"
#include "platform/ui/DbEdit.h"
#include "shell/Main1.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TConfDiag1 *ConfDiag1 = nullptr;

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TConfDiag1::TConfDiag1(QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(s("ConfDiag1"));
    setWindowTitle(s("التسجيل النهائي"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *form = new QFormLayout(this);
    Mat = new ui::DbEdit(this);
    Mat->setObjectName(s("Mat"));
    Ordre = new ui::DbEdit(this);
    Ordre->setObjectName(s("Ordre"));
    DateEdit = new ui::DbEdit(this);
    DateEdit->setObjectName(s("DateEdit"));
    DateLabel = new QLabel(this);
    DateLabel->setObjectName(s("DateLabel"));
    form->addRow(s("رمز التلميذ"), Mat);
    form->addRow(s("رقم التسجيل"), Ordre);
    form->addRow(DateLabel, DateEdit);
    auto *buttons = new QHBoxLayout;
    OKBtn = new QPushButton(s("تسجيل (Entr)"), this);
    OKBtn->setObjectName(s("OKBtn"));
    CancelBtn = new QPushButton(s("إلغاء (Esc)"), this);
    CancelBtn->setObjectName(s("CancelBtn"));
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    form->addRow(buttons);
    for (QPushButton *b : {OKBtn, CancelBtn})
        addColorTarget(b);
    // Enter and Esc whatever the OK button reads.
    setDefaultButton(OKBtn);
    setCancelButton(CancelBtn);
    connectButton(OKBtn, [this] {
        // The loop goes on after a failed commit, so all three edits are tried; one failure is
        // enough to set the result to None.
        for (ui::DbEdit *edit : {Mat, Ordre, DateEdit}) {
            if (!edit->commit())
                setModalResult(ui::ModalResult::None);
        }
    }, ui::ModalResult::Ok);
    connectButton(CancelBtn, [] {}, ui::ModalResult::Cancel);
    // Has to follow the creation of the edits and the date label, which bind uses without null
    // tests.
    restoreDesign();
    resize(380, 180);
}

TConfDiag1::~TConfDiag1()
{
    // Clears the global only if it still points here, so destroying another instance does not lose
    // the shared one.
    if (ConfDiag1 == this)
        ConfDiag1 = nullptr;
}

void TConfDiag1::bind(db::DataSource *source, const QString &dateField,
                      const QString &dateCaption)
{
    Mat->setDataSource(source);
    Mat->setFieldName(s("Mat"));
    Ordre->setDataSource(source);
    Ordre->setFieldName(s("Ordre"));
    DateEdit->setDataSource(source);
    DateEdit->setFieldName(dateField);
    DateLabel->setText(dateCaption);
}

// Without a data module the edits are bound to a null source, so the dialog can be made before
// Data1 exists.
void TConfDiag1::restoreDesign()
{
    bind(Data1 ? &Data1->S_Sorties : nullptr, s("DateSortie"), s("تاريخ الدخول"));
}

namespace pupils {

// The reference is good only until the dialog is deleted, so fetch it again for each use.
TConfDiag1 &confDiag()
{
    if (!ConfDiag1)
        ConfDiag1 = new TConfDiag1(Main1);
    return *ConfDiag1;
}

} // namespace pupils
