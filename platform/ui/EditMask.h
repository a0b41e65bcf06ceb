#pragma once

#include <QString>

namespace ui {

// An edit mask as the forms write it ("00/0000;1;_": mask, keep literals, blank character)
// in Qt's input-mask notation, and what to do with the text.
struct EditMask
{
    QString inputMask;         // for QLineEdit::setInputMask; empty without a mask
    bool keepLiterals = true;  // the field stores the literal characters too
    QString literals;          // the mask's literal characters, in order

    static EditMask fromText(const QString &mask);
    // The text to store for what the edit shows: empty when nothing but literals was typed,
    // without the literals when they are not kept.
    QString fieldText(const QString &shown) const;
};

} // namespace ui
