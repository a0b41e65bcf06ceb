/*
 * Adapts the shared certificate dialog to the daily report, taking the school record from
 * DataModule1 and the preparers from Data1. The options store pointers into both, so both must
 * exist before a TDialog1 is built.
 */
#include "daily_report/Dialog1.h"

#include "daily_report/Data1.h"
#include "daily_report/DataModule1.h"

namespace daily_report {

TDialog1 *Dialog1 = nullptr;

namespace {

pupils::CertificateDialog::Options options()
{
    pupils::CertificateDialog::Options o;
    o.school = &DataModule1->S_Societe;
    o.preparers = &Data1->S_charges;
    o.numberFirst = true;
    o.keepOnCancel = false;
    return o;
}

} // namespace

TDialog1::TDialog1(QWidget *parent)
    : CertificateDialog("TDialog1", options(), parent)
{
    setWindowTitle(QString::fromUtf8("شهادة مدرسية"));
}

QString TDialog1::preparer()
{
    return preparerOf(Data1->charges);
}

} // namespace daily_report
