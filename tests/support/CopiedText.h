#pragma once

#include <QString>

namespace testsupport {

// A text as a reader compares what he copied out of a PDF: the letters and digits of its
// presentation forms, in order. pdftotext moves the blanks and punctuation beside the numbers
// of an Arabic line ("1.م.3" comes back as ".1م3."), which a reader does not see; a word or a
// number elsewhere than where it prints is what reads out of order.
inline QString lettersAndDigits(const QString &text)
{
    QString out = text.normalized(QString::NormalizationForm_KC);
    out.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return out;
}

} // namespace testsupport
