/*
 * Carries values and errors between SQLite's C interface and the layer's Qt types. On the way in,
 * bind picks a storage class for a QVariant; on the way out, readValue turns a result cell into
 * the form of its declared type, for both columnValue and RowReader, with short texts shared
 * through a cache. A failed call goes through check and fail to sqliteError, which logs the
 * details and words the message from the running Operation, or from the SQL when there is none.
 * The stack of operations and the text cache are both kept per thread, so they need no lock.
 */
#include "platform/db/Sqlite.h"

#include "platform/db/Captions.h"
#include "platform/db/Error.h"
#include "platform/db/Field.h"
#include "platform/db/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace db::detail {

namespace {

Q_LOGGING_CATEGORY(lcDb, "veskan.db")

struct Doing
{
    // Only the pointer is kept, so the text must outlive the Operation; a string literal does.
    const char *what;
    QString subject;
};
// The operations now running on this thread, outermost first.
thread_local std::vector<Doing> doing;

QString operationText(const char *what, const QString &subject = {})
{
    QString text = QString::fromUtf8(what);
    // a table by what it holds
    if (!subject.isEmpty())
        text += QStringLiteral(" (%1)").arg(tableCaption(subject));
    return text;
}

// What a statement does, when no operation names it.
QString describeSql(const QString &sql)
{
    // Finds the first table named after one of these words, with an optional schema and quotes. In
    // "INSERT INTO main.Mat ..." it captures Mat; with no match the name is empty and the
    // description leaves it out.
    static const QRegularExpression table(
        QStringLiteral("\\b(?:INTO|UPDATE|FROM|TABLE)\\s+(?:\\w+\\.)?(\"(?:[^\"]|\"\")*\"|\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString s = sql.trimmed();
    // The first word of the text, in upper case, decides the description.
    const QString verb = s.section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toUpper();
    QString name = table.match(s).captured(1);
    // Takes off the outer quotes and turns doubled ones back into single ones, the reverse of
    // quoted().
    if (name.startsWith('"'))
        name = name.mid(1).chopped(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    if (verb == QLatin1String("INSERT") || verb == QLatin1String("REPLACE"))
        return operationText("إضافة السجلات", name);
    if (verb == QLatin1String("UPDATE"))
        return operationText("تعديل السجلات", name);
    if (verb == QLatin1String("DELETE"))
        return operationText("حذف السجلات", name);
    if (verb == QLatin1String("SELECT") || verb == QLatin1String("WITH")
        || verb == QLatin1String("PRAGMA"))
        return operationText("قراءة البيانات", name);
    if (verb == QLatin1String("BEGIN"))
        return operationText("بدء الكتابة في قاعدة البيانات");
    if (verb == QLatin1String("COMMIT") || verb == QLatin1String("END"))
        return operationText("حفظ التغييرات في قاعدة البيانات");
    if (verb == QLatin1String("CREATE") || verb == QLatin1String("ALTER")
        || verb == QLatin1String("DROP"))
        return operationText("تعديل بنية الجداول", name);
    return operationText("تنفيذ العملية على قاعدة البيانات");
}

QString causeText(int code)
{
    // The low byte is the primary result code, and extended codes add detail above it.
    // SQLITE_CONSTRAINT_UNIQUE is 2067, and 2067 & 0xff is 19, SQLITE_CONSTRAINT; the full code
    // then tells a duplicate key from an empty required field.
    switch (code & 0xff) {
    case SQLITE_BUSY:
        return QStringLiteral("جهاز آخر يكتب في قاعدة البيانات الآن. أعد المحاولة بعد قليل.");
    case SQLITE_LOCKED:
        return QStringLiteral("الجدول مستعمل في عملية أخرى. أعد المحاولة بعد قليل.");
    case SQLITE_CONSTRAINT:
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return QStringLiteral("يوجد سجل آخر بنفس المفتاح.");
        if (code == SQLITE_CONSTRAINT_NOTNULL)
            return QStringLiteral("حقل إجباري فارغ.");
        return QStringLiteral("قيمة غير مقبولة.");
    case SQLITE_FULL:
        return QStringLiteral("القرص ممتلئ.");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("الكتابة في ملف قاعدة البيانات غير مسموح بها.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("ملف قاعدة البيانات غير متاح.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("ملف قاعدة البيانات تالف.");
    case SQLITE_IOERR:
        return QStringLiteral("خطأ في قراءة الملف أو كتابته.");
    case SQLITE_NOMEM:
        return QStringLiteral("الذاكرة غير كافية.");
    default:
        return QStringLiteral("خطأ في قاعدة البيانات (التفاصيل في سجل البرنامج).");
    }
}

} // namespace

// Names the work in progress for error messages for as long as the object lives. Operations must
// end in the reverse order of their start and on the same thread, because the destructor removes
// whatever is last on the stack.
Operation::Operation(const char *what, const QString &subject)
{
    doing.push_back({what, subject});
}

Operation::~Operation()
{
    doing.pop_back();
}

Error sqliteError(int code, const QString &sqliteText, const QString &sql)
{
    // The outermost operation names the failure: the user is told of the task that was started,
    // not of an inner step of it.
    const QString operation = doing.empty() ? describeSql(sql)
                                            : operationText(doing.front().what,
                                                            doing.front().subject);
    // SQLite's own text and the statement go to the log, while the message carries only the
    // operation and a cause in Arabic. The code and SQLite's text still travel in the Error for
    // callers that test them.
    qCWarning(lcDb).noquote() << operation << "- SQLite error" << code << ":" << sqliteText
                              << (sql.isEmpty() ? QString() : QStringLiteral("[%1]").arg(sql));
    return Error(QStringLiteral("تعذر %1: %2").arg(operation, causeText(code)), code,
                 sqliteText);
}

// Covers the number forms that readValue produces (bool, qint64, double) and Int.
static bool isNumberVariant(const QVariant &v)
{
    switch (typeIdOf(v)) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Whether the database still holds what was read: the same value in another storage form (a
// number written as text into a column of no type) is the same.
bool stillHolds(const QVariant &read, const QVariant &now)
{
    // An empty value matches only another empty one, so a field that was filled or cleared
    // meanwhile counts as changed.
    if (isNullValue(read) || isNullValue(now))
        return isNullValue(read) == isNullValue(now);
    if (typeIdOf(read) == typeIdOf(now))
        return read == now;
    // Numbers of different types are compared as doubles, so 5 and 5.0 are the same. A number
    // against a text falls through to the comparison as text, where 5 and "5" agree.
    if (isNumberVariant(read) && isNumberVariant(now))
        return read.toDouble() == now.toDouble();
    return read.toString() == now.toString();
}

QString recordChangedMessage()
{
    return QStringLiteral("لم يحفظ التعديل: قام جهاز آخر بتعديل هذا السجل بعد قراءته. أعيدت "
                          "قراءة السجل كما هو الآن، أعد إدخال تعديلك.");
}

QString recordDeletedMessage()
{
    return QStringLiteral("لم يحفظ التعديل: قام جهاز آخر بحذف هذا السجل.");
}

// The name the user sees for a field: its label, or its plain name when no label is set.
QString fieldCaption(const Field &field)
{
    return field.displayLabel.isEmpty() ? field.name() : field.displayLabel;
}

// Says which value was refused, for which field and what the field takes. The value is cut to 40
// characters to keep the message short. All three parts are filled in by one arg() call, so a "%2"
// typed by the user is shown as it is and not replaced.
QString badValueMessage(const QString &value, const Field &field, Expected expected)
{
    QString takes;
    switch (expected) {
    case Expected::Integer:
        takes = QStringLiteral("يجب أن تكون عددا صحيحا.");
        break;
    case Expected::Number:
        takes = QStringLiteral("يجب أن تكون عددا.");
        break;
    case Expected::Date:
        takes = QStringLiteral("يجب أن تكون تاريخا صحيحا (يوم/شهر/سنة).");
        break;
    case Expected::YesNo:
        takes = QStringLiteral("يجب أن تكون نعم أو لا.");
        break;
    case Expected::InRange:
        takes = QStringLiteral("تتجاوز الحدود المقبولة.");
        break;
    }
    // the value as typed, kept apart from the Arabic around it
    return QStringLiteral("القيمة \u2066'%1'\u2069 غير مقبولة في «%2»: %3")
        .arg(value.left(40), fieldCaption(field), takes);
}

QString masterDeletedMessage()
{
    return QStringLiteral("لم يحفظ التعديل: قام جهاز آخر بحذف السجل الذي يتبعه هذا السجل. "
                          "أغلق النافذة ثم أعد فتحها.");
}

// Does not return: it throws the connection's last error. It must therefore run right after the
// failed call, before another call on the same connection replaces the code and text. Without a
// connection it reports SQLITE_MISUSE.
void fail(sqlite3 *connection, const QString &sql)
{
    const int code = connection ? sqlite3_extended_errcode(connection) : SQLITE_MISUSE;
    const QString message = connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                       : QStringLiteral("no database connection");
    throw sqliteError(code, message, sql);
}

void check(sqlite3 *connection, int rc, const QString &sql)
{
    // SQLITE_ROW and SQLITE_DONE are the normal results of a step, not errors. For anything else
    // the code thrown is the connection's extended one, which says more than rc.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(connection, sql);
}

// Makes a name usable as an SQL identifier whatever it contains: my"t becomes "my""t" with the
// outer quotes.
QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

// Binds value to the parameter at index, counted from 1. An invalid or empty value becomes NULL; a
// type without a case of its own is stored as its text.
void bind(sqlite3 *connection, sqlite3_stmt *statement, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || isNullValue(value)) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (typeIdOf(value)) {
        case QMetaType::Bool:
            // SQLite has no boolean storage class, so truth is kept as 1 or 0; readValue turns it
            // back for a Logical column.
            rc = sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy at once, which is needed because b
            // is gone before the statement runs.
            rc = sqlite3_bind_blob64(statement, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            // Year first and zero-padded, so that comparing the texts in SQL orders them by date.
            // The temporary bytes live until the call returns, by which time SQLite has copied
            // them.
            rc = sqlite3_bind_text(statement, index,
                                   value.toDate().toString("yyyy-MM-dd").toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            // Stored to the second; milliseconds are dropped.
            rc = sqlite3_bind_text(
                statement, index,
                value.toDateTime().toString("yyyy-MM-dd hh:mm:ss").toUtf8().constData(), -1,
                SQLITE_TRANSIENT);
            break;
        default: {
            // The length is passed explicitly, so the text does not end early at a zero character
            // inside it.
            const QByteArray u = value.toString().toUtf8();
            rc = sqlite3_bind_text64(statement, index, u.constData(), sqlite3_uint64(u.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    check(connection, rc);
}

// Tables repeat a few short texts (sexes, yes/no, dates, class labels) in every row: those
// share one QString, read once, instead of one allocation and decoding per value. A slot holds
// the last text whose bytes fell on it.
struct TextSlot
{
    // The UTF-8 bytes as read from SQLite, the key that text was decoded from.
    QByteArray bytes;
    QString text;
};

namespace {

// Counted in UTF-8 bytes, not characters: Arabic letters take two bytes each, so 48 bytes hold 24
// of them.
constexpr int kMaxShared = 48;

// For 0 < bytes <= kMaxShared: the slot holding text (filled when it held another).
TextSlot &sharedSlot(const char *text, int bytes)
{
    // Must stay a power of two, since the slot is picked by masking with slotCount - 1.
    constexpr quint32 slotCount = 4096;
    // Sized once and not resized, so the slot pointers that RowReader keeps stay valid on this
    // thread. What a slot holds may change with any later text.
    thread_local std::vector<TextSlot> cache(slotCount);
    // the length and the first and last eight bytes: texts alike in all three only share a
    // slot in turn
    quint64 head = 0;
    quint64 tail = 0;
    // From 8 to 15 bytes the two parts overlap: for 10 bytes, head is bytes 0 to 7 and tail is
    // bytes 2 to 9. Below 8 the whole text fits in head and tail stays 0. memcpy is used because
    // the text need not be aligned.
    if (bytes >= 8) {
        memcpy(&head, text, 8);
        memcpy(&tail, text + bytes - 8, 8);
    } else {
        memcpy(&head, text, size_t(bytes));
    }
    // The hash only chooses a slot, so a collision costs a new decoding and does not give a wrong
    // text.
    quint64 h = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ quint64(bytes);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    TextSlot &slot = cache[(h >> 32) & (slotCount - 1)];
    // The full bytes decide whether the slot already holds this text; otherwise the newcomer takes
    // its place.
    if (slot.bytes.size() != bytes || memcmp(slot.bytes.constData(), text, size_t(bytes)) != 0) {
        slot.bytes = QByteArray(text, bytes);
        slot.text = QString::fromUtf8(text, bytes);
    }
    return slot;
}

} // namespace

// A longer text is made in `made`.
static const QString &sharedText(const char *text, int bytes, QString &made)
{
    // sharedSlot takes neither an empty text nor a long one. The reference returned points into
    // made or into a slot, so it must be used before made goes away or another text is read.
    if (bytes == 0 || bytes > kMaxShared) {
        made = QString::fromUtf8(text, bytes);
        return made;
    }
    return sharedSlot(text, bytes).text;
}

namespace {

// A result value (of SQLite's storage class storage) in the storage form of type, given to put
// (one QVariant each way). text is the value's text when it is one; the caller may share it.
template<typename Put, typename Text>
[[gnu::always_inline]] inline auto readValue(sqlite3_value *value, int storage, FieldType type,
                                             Put &&put, Text &&text)
{
    // The storage class says how SQLite holds the cell, since it may differ from row to row
    // whatever the column declares; type says which form is wanted. Each path ends in one call of
    // put, which must return the same type for every kind of value, because the function's own
    // return type is deduced from it.
    switch (storage) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_value_int64(value);
        switch (type) {
        case FieldType::Number:
            return put(double(v));
        case FieldType::Logical:
            return put(v != 0);
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::FmtMemo:
            return put(QString::number(v));
        default:
            // An Unknown type, as for an expression, keeps the integer as it is.
            return put(v);
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_value_double(value);
        switch (type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc:
            // a whole number beyond qint64 (or an infinity) stays a double: no cast can hold it
            if (v == std::floor(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
                return put(qint64(v));
            // A fraction in a whole-number column is kept and not cut: 2.5 stays 2.5, while 3.0
            // becomes the integer 3.
            return put(v);
        case FieldType::Logical:
            return put(v != 0);
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::FmtMemo:
            // Fifteen significant digits hide the rounding noise of binary doubles: 0.1 + 0.2
            // reads as "0.3".
            return put(QString::number(v, 'g', 15));
        default:
            return put(v);
        }
    }
    case SQLITE_TEXT: {
        // The text is asked for before its length, so that the length is that of the UTF-8 form.
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const QString &s = text(bytes, sqlite3_value_bytes(value));
        bool ok = false;
        switch (type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: {
            // Tried as an integer, then as a double, and kept as text when neither fits: "12"
            // gives 12, "2.5" gives 2.5 and "abc" stays "abc". No stored value is lost because it
            // does not suit its column.
            const qint64 v = s.toLongLong(&ok);
            if (ok)
                return put(v);
            const double f = s.toDouble(&ok);
            return ok ? put(f) : put(s);
        }
        case FieldType::Number: {
            const double f = s.toDouble(&ok);
            return ok ? put(f) : put(s);
        }
        case FieldType::Logical:
            // Text is true only as "true" in any case or as "1"; any other text reads as false.
            return put(s.compare("true", Qt::CaseInsensitive) == 0 || s == "1");
        default:
            return put(s);
        }
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_value_blob(value));
        // Copied, because SQLite's memory for the cell holds only until the statement moves on.
        // Bytes are given unchanged whatever the column's type.
        return put(QByteArray(data, sqlite3_value_bytes(value)));
    }
    default:
        // SQL NULL gives an invalid QVariant.
        return put(QVariant());
    }
}

} // namespace

QVariant columnValue(sqlite3_stmt *statement, int column, FieldType type)
{
    // Holds a text that is not shared until the QVariant has been made from it.
    QString made;
    sqlite3_value *value = sqlite3_column_value(statement, column);
    return readValue(
        value, sqlite3_value_type(value), type, [](const auto &v) { return QVariant(v); },
        [&made](const char *text, int bytes) -> const QString & {
            return sharedText(text, bytes, made);
        });
}

// Reads the result columns from first on, one for each entry of types. The statement is used but
// not owned, so it must outlive the reader. Each column gets its own entry in m_last.
RowReader::RowReader(sqlite3_stmt *statement, int first, std::vector<FieldType> types)
    : m_statement(statement)
    , m_first(first)
    , m_types(std::move(types))
    , m_last(m_types.size())
{
}

RowReader::~RowReader() = default;

// Decodes a cell's text, trying the column's previous one first: neighbouring rows often repeat a
// value, and a comparison of bytes then saves both hashing and decoding. The reference holds until
// the next text is read.
const QString &RowReader::text(size_t column, const char *text, int bytes)
{
    LastText &last = m_last[column];
    if (bytes > 0 && bytes <= kMaxShared) {
        // the slot of the column's last text still holds it unless another text fell on it
        if (last.slot && last.slot->bytes.size() == bytes
            && memcmp(last.slot->bytes.constData(), text, size_t(bytes)) == 0)
            return last.slot->text;
        TextSlot &slot = sharedSlot(text, bytes);
        last.slot = &slot;
        return slot.text;
    }
    // Empty and long texts are remembered by the column itself instead of in the shared cache. The
    // valid flag is needed because an entry not yet filled has no bytes and would otherwise match
    // an empty text.
    if (last.valid && last.bytes.size() == size_t(bytes)
        && memcmp(last.bytes.data(), text, size_t(bytes)) == 0)
        return last.text;
    last.text = QString::fromUtf8(text, bytes);
    last.bytes.assign(text, size_t(bytes));
    last.valid = true;
    return last.text;
}

// Bytes and the like: rare, kept out of the common path's way.
template<typename T>
[[gnu::noinline]] static void assignRare(QVariant &slot, const T &value)
{
    // For a value that is already a QVariant this is a plain copy, not a variant inside a variant.
    slot = QVariant(value);
}

[[gnu::always_inline]] inline void RowReader::make(QVariant &slot, size_t column)
{
    // an unprotected value: read at once, by the connection's only thread (it has no mutex)
    sqlite3_value *value = sqlite3_column_value(m_statement, int(column) + m_first);
    const int storage = sqlite3_value_type(value);
    // Leaves the slot as it came, so it must be a fresh, invalid QVariant; both callers pass one
    // just added to the vector.
    if (storage == SQLITE_NULL)
        return;
    readValue(
        value, storage, m_types[column],
        [this, &slot](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // The common forms are built in place by m_maker; bytes and bare variants take the
            // slower way below.
            if constexpr (std::is_same_v<T, double> || std::is_same_v<T, qint64>
                          || std::is_same_v<T, bool> || std::is_same_v<T, QString>)
                m_maker.make(slot, v);
            else
                assignRare(slot, v);
        },
        [this, column](const char *t, int bytes) -> const QString & {
            // Inside this lambda the call reaches the member text(), which remembers the column's
            // last value.
            return text(column, t, bytes);
        });
}

void RowReader::append(std::vector<QVariant> &values, int column)
{
    // column counts from the reader's first column, not from the statement's.
    make(values.emplace_back(), size_t(column));
}

void RowReader::appendRow(std::vector<QVariant> &values)
{
    const size_t n = m_types.size();
    // Makes room for the whole row at once, so the vector does not grow in the middle of it. The
    // cells go after those already there, so several rows can lie one behind another.
    values.reserve(values.size() + n);
    for (size_t c = 0; c < n; ++c)
        make(values.emplace_back(), c);
}

// Gives one cell by itself, in the same form as columnValue but with the column's last text
// reused. The column is not checked here and must be in range; Rows::value does that before it
// calls.
QVariant RowReader::value(int column)
{
    const size_t c = size_t(column);
    sqlite3_value *value = sqlite3_column_value(m_statement, column + m_first);
    return readValue(
        value, sqlite3_value_type(value), m_types[c],
        [](const auto &v) { return QVariant(v); },
        [this, c](const char *t, int bytes) -> const QString & { return text(c, t, bytes); });
}

} // namespace db::detail
