#pragma once

#include "pupils/CertificateDialog.h"

// The certificate dialog: the number of the first certificate (the school record's Num), who
// prepared them, and one pupil or all. Made at start and kept for the run; the pupil file and
// the departures window show it before printing certificates. A number typed is kept whichever
// button closed the dialog.
class TSC_Dialog1 : public pupils::CertificateDialog
{
    Q_OBJECT

public:
    explicit TSC_Dialog1(QWidget *parent = nullptr);
    ~TSC_Dialog1() override;

    // The dialog of the run, made on first use when the start did not make it.
    static TSC_Dialog1 &instance();

    // The preparer chosen: the current charges name.
    static QString preparer();
};

extern TSC_Dialog1 *SC_Dialog1;
