/*
 * Carries a failure as UTF-8 technical text plus a kind, and turns it into an Arabic sentence for
 * the user. readFailure picks its sentence by kind, while writeFailure logs the technical text and
 * gives one sentence.
 */
#include "platform/office/Error.h"

#include <QFileInfo>

namespace office {

Error::Error(const QString &message, Kind kind)
    : std::runtime_error(message.toStdString())
    , m_kind(kind)
{
}

// Keeps the kind of the cause, so readFailure still picks the same sentence after an error has
// been wrapped.
Error::Error(const QString &context, const Error &cause)
    : Error(QStringLiteral("%1: %2").arg(context, cause.message()), cause.kind())
{
}

QString Error::message() const
{
    // toStdString in the constructor encodes as UTF-8, so decoding what() the same way gives the
    // text back.
    return QString::fromUtf8(what());
}

QString readFailure(const QString &fileName, const Error &error)
{
    const QString name = QFileInfo(fileName).fileName();
    const auto text = [&name](const char *utf8) { return QString::fromUtf8(utf8).arg(name); };
    switch (error.kind()) {
    case Error::Kind::Missing:
        return text("الملف «%1» غير موجود");
    case Error::Kind::Unreadable:
    case Error::Kind::Unwritable:
        return text("تعذر فتح الملف «%1»: تأكد من أنه ملف وليس مجلدا، وأنه غير مفتوح في برنامج آخر"
                    " ومسموح بقراءته");
    case Error::Kind::TooLarge:
        return text("الملف «%1» أكبر من أن يكون ملف Excel (أكثر من 64 ميغابايت)");
    case Error::Kind::NotSpreadsheet:
        return text("الملف «%1» ليس ملف Excel (xls أو xlsx)");
    case Error::Kind::Protected:
        return text("الملف «%1» محمي بكلمة سر: احفظه من Excel بدون كلمة سر ثم أعد المحاولة");
    case Error::Kind::Unsupported:
        return text("الملف «%1» محفوظ بصيغة Excel قديمة جدا: احفظه بصيغة xls أو xlsx ثم أعد"
                    " المحاولة");
    // Damaged, like a value outside the enum, ends at the sentence after the switch.
    case Error::Kind::Damaged:
        break;
    }
    return text("الملف «%1» تالف أو ناقص (ربما لم ينسخ كاملا)، تعذرت قراءته");
}

QString writeFailure(const QString &fileName, const Error &error)
{
    // The text goes in as an argument, so a percent sign in a path is not read as a format.
    qWarning("%s", error.what());
    return QString::fromUtf8("تعذر حفظ الملف «%1»: تأكد من أن المجلد موجود ومسموح بالكتابة فيه،"
                             " وأن الملف غير مفتوح في برنامج آخر")
        .arg(QFileInfo(fileName).fileName());
}

} // namespace office
