#pragma once

#include "pupils/CertificateDialog.h"

namespace daily_report {

// The certificate dialog: the first certificate's number (the school record's counter), who
// prepared the certificates, and one pupil or the whole class. Made at start. A number typed is
// stored on OK and dropped on cancel.
class TDialog1 : public pupils::CertificateDialog
{
    Q_OBJECT

public:
    explicit TDialog1(QWidget *parent = nullptr);

    // The current preparer's name; empty without one.
    static QString preparer();
};

extern TDialog1 *Dialog1;

} // namespace daily_report
