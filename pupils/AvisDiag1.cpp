/*
 * Builds a fixed dialog whose three editors are bound to the DateAvis, NumAvis and Avis columns of
 * the data source passed in. The constructor does all the wiring: OK commits the date and the
 * number, then closes with Ok, while Cancel closes without touching the row. The caller reads the
 * modal result to decide what becomes of the row.
 */
#include "pupils/AvisDiag1.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/DbChoice.h"
#include "platform/ui/DbEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TAvisDiag1::TAvisDiag1(db::DataSource *notices, QWidget *parent)
    : ui::Form(parent)
{
    setObjectName(u("AvisDiag1"));
    setWindowTitle(u("الإشعارات"));
    setBorder(Border::Fixed);
    setPosition(Position::MainFormCenter);
    auto *layout = new QFormLayout(this);
    // The form is the parent of each editor, so Qt deletes them with it and the public pointers
    // must not outlive it.
    DateAvis = new ui::DbDateEdit(notices, u("DateAvis"), this);
    DateAvis->setObjectName(u("DateAvis"));
    NumAvis = new ui::DbEdit(notices, u("NumAvis"), this);
    NumAvis->setObjectName(u("NumAvis"));
    Avis = new ui::DbComboBox({u("إشعار أول"), u("إشعار ثاني"), u("إعذار"),
                               u("إشعار بالطرد النهائي")},
                              notices, u("Avis"), this);
    Avis->setObjectName(u("Avis"));
    layout->addRow(u("تاريخ الإشعار :"), DateAvis);
    layout->addRow(u("رقم الإشعار :"), NumAvis);
    layout->addRow(u("نوع الإشعار :"), Avis);
    OK = new QPushButton(u("موافق (Entr)"), this);
    Cancel = new QPushButton(u("إلغاء (Esc)"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    layout->addRow(buttons);
    addColorTarget(OK);
    addColorTarget(Cancel);
    // The typed texts reach the row before the caller stores it.
    connectButton(OK, [this] {
        DateAvis->commit();
        NumAvis->commit();
    }, ui::ModalResult::Ok);
    connectButton(Cancel, [] {}, ui::ModalResult::Cancel);
}
