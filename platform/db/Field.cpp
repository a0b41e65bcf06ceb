#include "platform/db/Field.h"

#include "platform/db/BidiControls.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetPrivate.h"
#include "platform/db/Error.h"
#include "platform/db/Sqlite.h"
#include "platform/db/Variants.h"

#include <QHash>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <vector>

namespace db {

namespace {

const QDate serialDateEpoch(1899, 12, 30);

// Codes, coefficients, ranks and counts are small whole numbers shown again and again: their
// texts lie in one constant table and are given out as raw data, which costs neither an
// allocation nor a reference count, in any thread.
constexpr int keptWholeNumbers = 4096;

struct WholeNumberTexts
{
    char16_t chars[keptWholeNumbers][5]; // up to four digits and a terminator
    unsigned char sizes[keptWholeNumbers];
};

constexpr WholeNumberTexts makeWholeNumberTexts()
{
    WholeNumberTexts t{};
    for (int v = 0; v < keptWholeNumbers; ++v) {
        char16_t digits[4] = {};
        int n = 0;
        int rest = v;
        do {
            digits[n++] = char16_t(u'0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        for (int i = 0; i < n; ++i)
            t.chars[v][i] = digits[n - 1 - i];
        t.chars[v][n] = u'\0';
        t.sizes[v] = static_cast<unsigned char>(n);
    }
    return t;
}

constexpr WholeNumberTexts wholeNumberTexts = makeWholeNumberTexts();

// QString::fromRawData() without its call into Qt: kept texts are given out by the million.
inline QString rawText(const char16_t *chars, qsizetype size)
{
    return QString(QString::DataPointer::fromRawData(chars, size));
}

QString wholeNumberText(qint64 v)
{
    if (v < 0 || v >= keptWholeNumbers)
        return QString::number(v);
    return rawText(wholeNumberTexts.chars[v], wholeNumberTexts.sizes[v]);
}

// Kept texts are given out as raw data: a copy and its end then cost no reference count,
// which on a text shared by thousands of cells costs more than making it. Their characters
// lie in one store that lives as long as the program (a text given out may outlive any table,
// and any thread), up to a bound; past it, texts are made at each call. A kept text is known
// by a mark of 32 bits, its place and size: a table of marks stays small enough for the cache.
class KeptCharacters
{
public:
    static constexpr int sizeBits = 12;
    static constexpr qsizetype maxSize = (qsizetype(1) << sizeBits) - 1;
    static constexpr qsizetype capacity = qsizetype(1) << (32 - sizeBits);

    // The mark of a lasting copy of text followed by a terminator; 0 past the bound.
    quint32 keep(QStringView text)
    {
        if (text.size() > maxSize)
            return 0;
        const qsizetype needed = text.size() + 1;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_used + needed > capacity)
            return 0;
        char16_t *at = m_chars + m_used;
        std::copy(text.utf16(), text.utf16() + text.size(), at);
        at[text.size()] = u'\0';
        const quint32 mark = quint32(m_used) << sizeBits | quint32(text.size());
        m_used += needed;
        return mark;
    }

    QString text(quint32 mark) const
    {
        return rawText(m_chars + (mark >> sizeBits), qsizetype(mark & maxSize));
    }

private:
    std::mutex m_mutex;
    // its pages are taken as it fills
    char16_t *const m_chars = new char16_t[capacity];
    qsizetype m_used = 1; // place 0 holds nothing: a mark of 0 is no text
};

KeptCharacters &keptCharacters()
{
    // never destroyed: texts given out point into it until the program ends
    static KeptCharacters *const kept = new KeptCharacters;
    return *kept;
}

// A double's text as QString::number(d, 'g', 15) gives it. A whole number under 1e15 is its
// integer's digits; other values are kept by their bits: cards and grids show the same
// coefficients and sums again and again, and the shortest-digits search is slow.
QString doubleText(double d)
{
    if (d == std::trunc(d) && std::fabs(d) < 1e15)
        return wholeNumberText(qint64(d));
    // Texts are kept as raw data while this thread's share of the store lasts, so that a copy
    // costs no reference count: one place per value, found by its bits in one step. Past the
    // share, texts are kept by their bits in a table of their own, and a text kept again after
    // its place was taken takes more of the share.
    struct Kept
    {
        quint64 bits = 0; // 0 is a whole number's: an empty place
        quint32 mark = 0;
    };
    struct Texts
    {
        std::vector<Kept> places = std::vector<Kept>(1024);
        int keepsLeft = 8192;
        QHash<quint64, QString> made;
    };
    thread_local Texts texts;
    const quint64 bits = std::bit_cast<quint64>(d);
    Kept &place = texts.places[(bits * 0x9E3779B97F4A7C15ull) >> 54];
    if (place.bits == bits)
        return keptCharacters().text(place.mark);
    if (texts.keepsLeft > 0) {
        const QString text = QString::number(d, 'g', 15);
        if (const quint32 mark = keptCharacters().keep(text)) {
            --texts.keepsLeft;
            place = {bits, mark};
            return keptCharacters().text(mark);
        }
        texts.keepsLeft = 0;
    }
    if (const auto it = texts.made.constFind(bits); it != texts.made.constEnd())
        return it.value();
    if (texts.made.size() >= 4096)
        texts.made.clear();
    return *texts.made.insert(bits, QString::number(d, 'g', 15));
}

QString textOf(const QVariant &v)
{
    switch (typeIdOf(v)) {
    case QMetaType::QString:
        return *static_cast<const QString *>(v.constData());
    case QMetaType::LongLong:
        // the stored form of whole numbers: no conversion through the meta-type system
        return wholeNumberText(*static_cast<const qint64 *>(v.constData()));
    case QMetaType::Double:
        return doubleText(*static_cast<const double *>(v.constData()));
    case QMetaType::Float:
        return doubleText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return v.toString();
    }
}

// Digits at text[from, from + count) as a number; -1 when one is not a digit.
int digitsAt(const QString &text, int from, int count)
{
    int n = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The stored forms, yyyy-mm-dd and yyyy-mm-dd hh:mm:ss, read without trying formats.
bool parseStored(const QString &s, QDateTime &out)
{
    const qsizetype n = s.size();
    if ((n != 10 && n != 19) || s.at(4) != u'-' || s.at(7) != u'-')
        return false;
    const QDate date(digitsAt(s, 0, 4), digitsAt(s, 5, 2), digitsAt(s, 8, 2));
    if (!date.isValid() || digitsAt(s, 0, 4) < 0)
        return false;
    if (n == 10) {
        out = QDateTime(date, QTime(0, 0));
        return true;
    }
    if (s.at(10) != u' ' || s.at(13) != u':' || s.at(16) != u':')
        return false;
    const QTime time(digitsAt(s, 11, 2), digitsAt(s, 14, 2), digitsAt(s, 17, 2));
    if (!time.isValid())
        return false;
    out = QDateTime(date, time);
    return true;
}

// A date typed as a user writes it (not the stored form) with a year outside 1900-2100: a slip
// of the keys ("05/03/1011" for 2011), refused as 31/02 is.
bool typedYearOutOfRange(const QString &text, const QDateTime &dt)
{
    QDateTime stored;
    if (parseStored(text, stored))
        return false;
    return dt.date().year() < 1900 || dt.date().year() > 2100;
}

QDateTime parseDateTime(const QString &text)
{
    QDateTime stored;
    if (parseStored(text, stored) && stored.isValid())
        return stored;
    const QString s = text.trimmed();
    for (const char *format : {"d/M/yyyy", "d/M/yyyy h:m:s", "d/M/yyyy h:m", "yyyy-MM-dd",
                               "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm",
                               "yyyy/M/d"}) {
        const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
        if (dt.isValid())
            return dt;
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// A whole number of 64 bits from a double: false when it is not finite or does not fit.
bool wholeNumber(double d, qint64 &out)
{
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return false;
    out = qint64(std::llround(d));
    return true;
}

// Serial days since 30/12/1899; the dates a serial day may stand for run from 01/01/0001 to
// 31/12/9999.
constexpr double firstDay = -693593;
constexpr double dayAfterLast = 2958466;

QString storedDate(const QDateTime &dt)
{
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

Field::Field(Dataset *dataset, const QString &name, FieldType type, int size, FieldKind kind)
    : m_dataset(dataset)
    , m_name(name)
    , m_type(type)
    , m_size(size)
    , m_kind(kind)
{
}

Dataset *Field::dataset() const
{
    return m_dataset;
}

QString Field::name() const
{
    return m_name;
}

FieldType Field::type() const
{
    return m_type;
}

int Field::size() const
{
    return m_size;
}

int Field::index() const
{
    return m_index;
}

FieldKind Field::kind() const
{
    return m_kind;
}

void Field::setKind(FieldKind kind)
{
    if (m_dataset->isActive())
        throw Error(QStringLiteral("لا يتغير نوع الحقل %1 إلا و%2 مغلقة")
                        .arg(m_name, m_dataset->name()));
    if (kind != m_kind)
        ++m_dataset->d->layoutVersion;
    m_kind = kind;
}

bool Field::isCalculated() const
{
    return m_kind == FieldKind::Calculated;
}

bool Field::isLookup() const
{
    return m_kind == FieldKind::Lookup;
}

bool Field::isNull() const
{
    return isNullValue(m_dataset->d->fieldValue(m_index));
}

QVariant Field::value() const
{
    return m_dataset->d->fieldValue(m_index);
}

namespace {

// isNumericType(), inline: a display text asks it of every field
constexpr bool isNumber(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Number
           || type == FieldType::AutoInc;
}

// Types whose text shownText() makes its own way rather than textOf()'s.
constexpr bool hasOwnText(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Logical || type == FieldType::Graphic
           || type == FieldType::Blob;
}

// asString()'s text of a value that is not empty.
QString shownText(const Field &field, const QVariant &v)
{
    switch (field.type()) {
    case FieldType::Date: {
        const QString s = v.toString();
        const QDateTime dt = parseDateTime(s);
        if (!dt.isValid())
            return s;
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case FieldType::Logical: {
        const bool b = v.toBool();
        if (!field.displayValues.isEmpty()) {
            const QStringList parts = field.displayValues.split(';');
            return b ? parts.value(0) : parts.value(1);
        }
        return b ? QStringLiteral("True") : QStringLiteral("False");
    }
    case FieldType::Graphic:
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return textOf(v);
    }
}

} // namespace

QString Field::asString() const
{
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return {};
    return shownText(*this, v);
}

qint64 Field::asInteger() const
{
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return 0;
    if (typeIdOf(v) == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok)
        throw Error(detail::badValueMessage(v.toString(), *this, detail::Expected::Integer));
    return qint64(std::llround(d));
}

double Field::asFloat() const
{
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return 0;
    if (m_type == FieldType::Date) {
        const QDateTime dt = asDateTime();
        return double(serialDateEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    // the stored form of numbers: no conversion through the meta-type system
    if (typeIdOf(v) == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    bool ok = false;
    const double d = typeIdOf(v) == QMetaType::QString ? v.toString().trimmed().toDouble(&ok)
                                                      : v.toDouble(&ok);
    if (!ok)
        throw Error(detail::badValueMessage(v.toString(), *this, detail::Expected::Number));
    return d;
}

QDate Field::asDate() const
{
    // a stored date is read as a date: a local date-time would ask the time zone each time
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (typeIdOf(v) == QMetaType::QString) {
        const QString text = v.toString();
        if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
            const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
            if (date.isValid() && digitsAt(text, 0, 4) >= 0)
                return date;
        }
    }
    return asDateTime().date();
}

QDateTime Field::asDateTime() const
{
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return {};
    switch (typeIdOf(v)) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::Double:
    case QMetaType::LongLong: {
        const double d = v.toDouble();
        return QDateTime(serialDateEpoch.addDays(qint64(std::floor(d))), QTime(0, 0))
            .addMSecs(qint64((d - std::floor(d)) * 86400000.0));
    }
    default: {
        const QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid())
            throw Error(detail::badValueMessage(v.toString(), *this, detail::Expected::Date));
        return dt;
    }
    }
}

bool Field::asBoolean() const
{
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return false;
    if (typeIdOf(v) == QMetaType::QString) {
        const QString s = v.toString();
        return s.compare("true", Qt::CaseInsensitive) == 0 || s == "1";
    }
    return v.toBool();
}

QVariant Field::convert(const QVariant &value) const
{
    if (!value.isValid() || isNullValue(value))
        return {};
    bool ok = true;
    switch (m_type) {
    case FieldType::Alpha:
    case FieldType::Memo:
    case FieldType::FmtMemo: {
        QString s = textOf(value);
        if (m_type == FieldType::Alpha)
            removeBidiControls(s);
        if (s.isEmpty())
            return {};
        if (m_size > 0 && s.size() > m_size)
            s.truncate(m_size);
        return s;
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
        qint64 i = 0;
        switch (typeIdOf(value)) {
        case QMetaType::Bool:
            return qint64(value.toBool() ? 1 : 0);
        case QMetaType::Double:
        case QMetaType::Float:
            ok = wholeNumber(value.toDouble(), i);
            break;
        case QMetaType::QString: {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            i = s.toLongLong(&ok);
            if (!ok) {
                const double d = s.toDouble(&ok);
                if (!ok)
                    throw Error(detail::badValueMessage(value.toString(), *this,
                                                        detail::Expected::Integer));
                ok = wholeNumber(d, i);
            }
            break;
        }
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            ok = value.toULongLong() <= quint64(std::numeric_limits<qint64>::max());
            i = qint64(value.toULongLong());
            break;
        default:
            i = value.toLongLong(&ok);
            if (!ok)
                throw Error(detail::badValueMessage(value.toString(), *this,
                                                    detail::Expected::Integer));
            break;
        }
        // a short field holds 16 bits
        if (ok && m_type == FieldType::Short)
            ok = i >= std::numeric_limits<qint16>::min() && i <= std::numeric_limits<qint16>::max();
        if (!ok)
            throw Error(detail::badValueMessage(value.toString(), *this,
                                                detail::Expected::InRange));
        return i;
    }
    case FieldType::Number: {
        if (typeIdOf(value) == QMetaType::QString) {
            QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            s.replace(',', '.');
            const double d = s.toDouble(&ok);
            if (ok && std::isfinite(d))
                return d;
        } else if (typeIdOf(value) == QMetaType::Double) {
            const double d = *static_cast<const double *>(value.constData());
            if (std::isfinite(d))
                return value;
        } else {
            const double d = value.toDouble(&ok);
            if (ok && std::isfinite(d))
                return d;
        }
        throw Error(detail::badValueMessage(value.toString(), *this, detail::Expected::Number));
    }
    case FieldType::Date:
        switch (typeIdOf(value)) {
        case QMetaType::QDate:
            if (!value.toDate().isValid())
                return {};
            return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            if (!value.toDateTime().isValid())
                return {};
            return storedDate(value.toDateTime());
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const double d = value.toDouble();
            if (!std::isfinite(d) || d < firstDay || d >= dayAfterLast)
                throw Error(detail::badValueMessage(value.toString(), *this,
                                                    detail::Expected::Date));
            return storedDate(QDateTime(serialDateEpoch.addDays(qint64(std::floor(d))), QTime(0, 0))
                                  .addMSecs(qint64((d - std::floor(d)) * 86400000.0)));
        }
        default: {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            const QDateTime dt = parseDateTime(s);
            if (dt.isValid() && !typedYearOutOfRange(s, dt))
                return storedDate(dt);
            throw Error(detail::badValueMessage(s, *this, detail::Expected::Date));
        }
        }
    case FieldType::Logical:
        if (typeIdOf(value) == QMetaType::QString) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return {};
            if (!displayValues.isEmpty()) {
                const QStringList parts = displayValues.split(';');
                if (s.compare(parts.value(0), Qt::CaseInsensitive) == 0)
                    return true;
                if (parts.size() > 1 && s.compare(parts.value(1), Qt::CaseInsensitive) == 0)
                    return false;
            }
            for (const char *t : {"true", "vrai", "1", "yes"}) {
                if (s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                    return true;
            }
            for (const char *f : {"false", "faux", "0", "no"}) {
                if (s.compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
                    return false;
            }
            throw Error(detail::badValueMessage(s, *this, detail::Expected::YesNo));
        }
        return value.toBool();
    case FieldType::Graphic:
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Unknown:
        break;
    }
    if (typeIdOf(value) == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}

void Field::setValue(const QVariant &value)
{
    const Dataset::Private::FieldFacts facts{m_index, m_kind, m_type, m_size};
    Dataset::Private &d = *m_dataset->d;
    if (!d.putCalculatedValue(facts, value))
        d.setFieldValue(this, facts, value);
}

void Field::setAsString(const QString &value)
{
    setValue(value);
}

void Field::setAsInteger(qint64 value)
{
    setValue(value);
}

void Field::setAsFloat(double value)
{
    setValue(value);
}

void Field::setAsDate(const QDate &value)
{
    setValue(value);
}

void Field::setAsDateTime(const QDateTime &value)
{
    setValue(value);
}

void Field::setAsBoolean(bool value)
{
    setValue(value);
}

void Field::clear()
{
    setValue(QVariant());
}

QString Field::displayText() const
{
    if (onGetText) [[unlikely]] {
        QString text = asString();
        onGetText(*this, text, true);
        return text;
    }
    const QVariant &v = m_dataset->d->fieldValue(m_index);
    if (isNullValue(v))
        return {};
    const int valueType = typeIdOf(v);
    if (displayFormat.isEmpty()) {
        // texts and numbers in their stored form, as shownText() and textOf() give them: cards
        // and grids show mostly these
        if (!hasOwnText(m_type)) {
            if (valueType == QMetaType::QString)
                return *static_cast<const QString *>(v.constData());
            if (valueType == QMetaType::LongLong)
                return wholeNumberText(*static_cast<const qint64 *>(v.constData()));
            if (valueType == QMetaType::Double)
                return doubleText(*static_cast<const double *>(v.constData()));
        }
    } else if (isNumber(m_type)
               || (m_type == FieldType::Unknown && valueType != QMetaType::QString)) {
        // the stored form of numbers, read in place
        if (valueType == QMetaType::Double)
            return formatNumber(*static_cast<const double *>(v.constData()), displayFormat);
        return formatNumber(asFloat(), displayFormat);
    } else if (m_type == FieldType::Date) {
        return formatDate(asDate(), displayFormat);
    }
    // the value read above: asString() would read it again
    return shownText(*this, v);
}

QString Field::editText() const
{
    if (onGetText) {
        QString text = asString();
        onGetText(*this, text, false);
        return text;
    }
    return asString();
}

void Field::setText(const QString &text)
{
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    setValue(text);
}

void Field::setIndex(int index)
{
    m_index = index;
}

void Field::setType(FieldType type, int size)
{
    m_type = type;
    m_size = size;
}

namespace {

// A number picture split once: literal prefix, digits, literal suffix.
struct Picture
{
    bool literal = false; // no digit in it: shown as it is
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
    bool grouping = false;
    // The texts the plain way made, by their digits (the number scaled to a whole), as marks
    // of the kept characters (0: none yet): reports and grids show the same marks again and
    // again.
    std::vector<quint32> byDigits;
    // The texts the general way made, by the number's bits.
    QHash<quint64, QString> texts;
};

Picture parsePicture(const QString &format)
{
    // A number picture: literal prefix, digits of '0' (required) and '#' (optional),
    // an optional '.', then a literal suffix ("00 تلميذ").
    Picture p;
    qsizetype start = -1;
    qsizetype end = -1;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        const bool pictureChar = c == '0' || c == '#' || c == '.' || c == ',';
        if (pictureChar && start < 0)
            start = i;
        if (!pictureChar && start >= 0) {
            end = i;
            break;
        }
    }
    if (start < 0) {
        p.literal = true;
        return p;
    }
    if (end < 0)
        end = format.size();
    p.prefix = format.left(start);
    p.suffix = format.mid(end);
    const QString picture = format.mid(start, end - start);
    const qsizetype dot = picture.indexOf('.');
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString decPart = dot < 0 ? QString() : picture.mid(dot + 1);
    p.minInt = int(intPart.count('0'));
    p.minDec = int(decPart.count('0'));
    p.maxDec = p.minDec + int(decPart.count('#'));
    p.grouping = intPart.contains(',');
    return p;
}

// Reports and grids format thousands of values with a handful of pictures, mostly the same
// one several times running.
struct Pictures
{
    QHash<QString, Picture> byFormat;
    // the picture of the last call; an insert may move the others, so only the newest is kept
    QString lastFormat;
    Picture *last = nullptr;
};

[[gnu::noinline]] Picture &findPicture(Pictures &pictures, const QString &format)
{
    auto it = pictures.byFormat.find(format);
    if (it == pictures.byFormat.end()) {
        if (pictures.byFormat.size() >= 256)
            pictures.byFormat.clear();
        it = pictures.byFormat.insert(format, parsePicture(format));
    }
    pictures.lastFormat = format;
    pictures.last = &it.value();
    return *pictures.last;
}

Picture &pictureOf(const QString &format)
{
    thread_local Pictures pictures;
    // fields mostly share their picture's text: the same characters need no comparing
    if (pictures.last && format.size() == pictures.lastFormat.size()
        && (format.constData() == pictures.lastFormat.constData()
            || format == pictures.lastFormat))
        return *pictures.last;
    return findPicture(pictures, format);
}

// The marks, averages and weighted sums of a whole school's cards run to some ten thousand
// values a picture: a smaller store would be emptied over and over within one report.
constexpr qsizetype keptTexts = 1 << 16;

// Texts kept by their digits, per picture: marks to 81.91 in "00.00", counts to 8191 in "00".
constexpr quint64 keptDigits = 1 << 13;

// The digits a picture of at most six decimals without grouping shows, as one whole: the
// number scaled by its decimals and rounded, half away from zero. False when the scaled
// number lies too close to a half to round it so, or is too large: the general way decides
// then.
bool plainDigits(double value, const Picture &p, quint64 &digits)
{
    static constexpr double scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    if (p.grouping || p.maxDec > 6)
        return false;
    const double scaled = std::fabs(value) * scales[p.maxDec];
    // below 2^33 the scaled number is within 2^-19 of the exact one
    if (!(scaled < 8589934592.0))
        return false;
    // below 2^33 the whole part converts exactly, and floors a number that is not negative
    double whole = double(qint64(scaled));
    const double rest = scaled - whole;
    if (std::fabs(rest - 0.5) < 1e-5)
        return false;
    if (rest > 0.5)
        whole += 1;
    digits = quint64(whole);
    return true;
}

// The text of plainDigits() in the picture, straight from the digits: no text built on the
// way. False when the picture asks for more integer digits than it writes here.
bool plainText(quint64 digits, bool negative, const Picture &p, QString &out)
{
    static constexpr quint64 wholeScales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const quint64 unit = wholeScales[p.maxDec];
    quint64 integer = digits / unit;
    quint64 fraction = digits % unit;
    int decimals = p.maxDec;
    while (decimals > p.minDec && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    char16_t buffer[40];
    int end = int(std::size(buffer));
    int at = end;
    for (int i = 0; i < decimals; ++i) {
        buffer[--at] = char16_t(u'0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0)
        buffer[--at] = u'.';
    int integerDigits = 0;
    // "#" pictures show a whole 0 as nothing
    while (integer > 0 || (integerDigits == 0 && p.minInt > 0)) {
        buffer[--at] = char16_t(u'0' + integer % 10);
        integer /= 10;
        ++integerDigits;
    }
    while (integerDigits < p.minInt && at > 1) {
        buffer[--at] = u'0';
        ++integerDigits;
    }
    if (integerDigits < p.minInt)
        return false;
    if (negative)
        buffer[--at] = u'-';
    const auto *digitsAt = reinterpret_cast<const QChar *>(buffer + at);
    if (p.prefix.isEmpty() && p.suffix.isEmpty()) {
        out = QString(digitsAt, end - at);
        return true;
    }
    out.reserve(p.prefix.size() + (end - at) + p.suffix.size());
    out += p.prefix;
    out.append(digitsAt, end - at);
    out += p.suffix;
    return true;
}

} // namespace

namespace {

// formatNumber() past a kept text of its digits.
[[gnu::noinline]] QString madeNumber(double value, const QString &format, Picture &p)
{
    if (p.literal)
        return format;
    if (quint64 digits = 0; plainDigits(value, p, digits)) {
        // "-0.00" shows without its sign
        const bool negative = value < 0 && digits != 0;
        if (negative || digits >= keptDigits) {
            if (QString out; plainText(digits, negative, p, out))
                return out;
        } else {
            if (digits < p.byDigits.size() && p.byDigits[digits] != 0)
                return keptCharacters().text(p.byDigits[digits]);
            if (QString out; plainText(digits, false, p, out)) {
                if (const quint32 mark = keptCharacters().keep(out)) {
                    if (digits >= p.byDigits.size())
                        p.byDigits.resize(
                            std::max<size_t>(64, std::bit_ceil(size_t(digits) + 1)));
                    p.byDigits[digits] = mark;
                }
                return out;
            }
        }
    }
    const quint64 bits = std::bit_cast<quint64>(value);
    if (const auto it = p.texts.constFind(bits); it != p.texts.constEnd())
        return it.value();
    if (p.texts.size() >= keptTexts)
        p.texts.clear();

    const QString digits = QString::number(std::fabs(value), 'f', p.maxDec);
    QString whole = digits;
    QStringView fraction;
    if (p.maxDec > 0) {
        const qsizetype dot = digits.indexOf('.');
        whole = digits.left(dot);
        fraction = QStringView(digits).mid(dot + 1);
        while (fraction.size() > p.minDec && fraction.endsWith(u'0'))
            fraction.chop(1);
    }
    if (p.minInt == 0 && whole == QLatin1String("0"))
        whole.clear();
    if (whole.size() < p.minInt)
        whole.prepend(QString(p.minInt - whole.size(), u'0'));
    if (p.grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, ',');
    }
    bool negative = false;
    if (value < 0) {
        // "-0.00" shows without its sign
        const auto nonZero = [](QStringView text) {
            return std::any_of(text.begin(), text.end(),
                               [](QChar c) { return c >= u'1' && c <= u'9'; });
        };
        negative = nonZero(whole) || nonZero(fraction);
    }
    QString out;
    out.reserve(p.prefix.size() + whole.size() + fraction.size() + p.suffix.size() + 2);
    out += p.prefix;
    if (negative)
        out += u'-';
    out += whole;
    if (!fraction.isEmpty()) {
        out += u'.';
        out += fraction;
    }
    out += p.suffix;
    p.texts.insert(bits, out);
    return out;
}

} // namespace

// The kept text of a plain picture's digits is what reports and grids ask for most: found
// here without the making's frame.
QString formatNumber(double value, const QString &format)
{
    Picture &p = pictureOf(format);
    if (quint64 digits = 0; !p.literal && plainDigits(value, p, digits)) {
        // "-0.00" shows without its sign
        const bool negative = value < 0 && digits != 0;
        if (!negative && digits < p.byDigits.size() && p.byDigits[digits] != 0)
            return keptCharacters().text(p.byDigits[digits]);
    }
    return madeNumber(value, format, p);
}

QString formatDate(const QDate &date, const QString &format)
{
    if (!date.isValid())
        return {};
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i).toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        if (c == 'y') {
            out += run <= 2 ? QString::number(date.year() % 100).rightJustified(2, '0')
                            : QString::number(date.year()).rightJustified(4, '0');
        } else if (c == 'm') {
            out += run >= 2 ? QString::number(date.month()).rightJustified(2, '0')
                            : QString::number(date.month());
        } else if (c == 'd') {
            out += run >= 2 ? QString::number(date.day()).rightJustified(2, '0')
                            : QString::number(date.day());
        } else {
            out += format.mid(i, run);
        }
        i += run;
    }
    return out;
}

} // namespace db
