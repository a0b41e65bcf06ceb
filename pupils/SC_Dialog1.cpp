/*
 * Binds the certificate dialog to the school and preparer sources of Data1. One instance is held
 * in a global pointer, which the destructor clears so that a later instance() builds a new dialog.
 */
#include "pupils/SC_Dialog1.h"

#include "data/Data1.h"
#include "shell/Main1.h"

TSC_Dialog1 *SC_Dialog1 = nullptr;

namespace {

pupils::CertificateDialog::Options options()
{
    pupils::CertificateDialog::Options o;
    o.school = &Data1->S_Societe;
    o.preparers = &Data1->S_Charges;
    return o;
}

} // namespace

TSC_Dialog1::TSC_Dialog1(QWidget *parent)
    : CertificateDialog("SC_Dialog1", options(), parent)
{
}

TSC_Dialog1::~TSC_Dialog1()
{
    if (SC_Dialog1 == this)
        SC_Dialog1 = nullptr;
}

TSC_Dialog1 &TSC_Dialog1::instance()
{
    if (!SC_Dialog1)
        SC_Dialog1 = new TSC_Dialog1(Main1);
    return *SC_Dialog1;
}

QString TSC_Dialog1::preparer()
{
    return preparerOf(Data1->charges);
}
