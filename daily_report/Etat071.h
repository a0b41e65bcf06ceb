#pragma once

#include "platform/report/Report.h"

#include <QtGlobal>

#include <optional>

namespace daily_report {

// The school certificates, US Letter landscape, two to a sheet: one per pupil of the pupils
// cursor as it stands. Made for one print.
class TEtat071
{
public:
    TEtat071();

    // The first certificate's number; none: the certificates carry no number.
    void setFirstNumber(std::optional<qint64> first);
    void setPreparer(const QString &name);

    report::Report QuickRep1;

private:
    std::optional<qint64> m_first;
    qint64 m_next = 0;
};

// "شهادة مدرسية" of the pupil windows: the certificate dialog, then the certificates of the
// current pupil or of his whole class, numbered from the school's counter, which is moved past
// them before the preview. The cursor is given back its filter and its pupil.
void printCertificates();

} // namespace daily_report
