#include "platform/db/Sqlite.h"

#include "platform/db/Error.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <cstring>
#include <vector>

namespace db::detail {

void fail(sqlite3 *connection, const QString &context)
{
    const int code = connection ? sqlite3_extended_errcode(connection) : SQLITE_ERROR;
    QString message = connection ? QString::fromUtf8(sqlite3_errmsg(connection))
                                 : QStringLiteral("no database connection");
    if (!context.isEmpty())
        message = context + ": " + message;
    throw Error(message, code);
}

void check(sqlite3 *connection, int rc, const QString &context)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        fail(connection, context);
}

QString quoted(const QString &identifier)
{
    QString s = identifier;
    s.replace('"', "\"\"");
    return '"' + s + '"';
}

void bind(sqlite3 *connection, sqlite3_stmt *statement, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(statement, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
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
            rc = sqlite3_bind_blob64(statement, index, b.constData(), sqlite3_uint64(b.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            rc = sqlite3_bind_text(statement, index,
                                   value.toDate().toString("yyyy-MM-dd").toUtf8().constData(),
                                   -1, SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite3_bind_text(
                statement, index,
                value.toDateTime().toString("yyyy-MM-dd hh:mm:ss").toUtf8().constData(), -1,
                SQLITE_TRANSIENT);
            break;
        default: {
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
// share one QString, read once, instead of one allocation and decoding per value.
static QString sharedText(const char *text, int bytes)
{
    constexpr int maxShared = 48;
    constexpr quint32 slotCount = 4096;
    if (bytes == 0 || bytes > maxShared)
        return QString::fromUtf8(text, bytes);
    struct Slot
    {
        QByteArray bytes;
        QString text;
    };
    thread_local std::vector<Slot> cache(slotCount);
    quint32 h = 2166136261u;
    for (int i = 0; i < bytes; ++i)
        h = (h ^ uchar(text[i])) * 16777619u;
    Slot &slot = cache[h & (slotCount - 1)];
    if (slot.bytes.size() != bytes || memcmp(slot.bytes.constData(), text, size_t(bytes)) != 0) {
        slot.bytes = QByteArray(text, bytes);
        slot.text = QString::fromUtf8(text, bytes);
    }
    return slot.text;
}

QVariant columnValue(sqlite3_stmt *statement, int column, FieldType type)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(statement, column);
        switch (type) {
        case FieldType::Number:
            return double(v);
        case FieldType::Logical:
            return v != 0;
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::FmtMemo:
            return QString::number(v);
        default:
            return v;
        }
    }
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(statement, column);
        switch (type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc:
            if (v == std::floor(v))
                return qint64(v);
            return v;
        case FieldType::Logical:
            return v != 0;
        case FieldType::Alpha:
        case FieldType::Memo:
        case FieldType::FmtMemo:
            return QString::number(v, 'g', 15);
        default:
            return v;
        }
    }
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        const int bytes = sqlite3_column_bytes(statement, column);
        const QString s = sharedText(text, bytes);
        bool ok = false;
        switch (type) {
        case FieldType::Short:
        case FieldType::Long:
        case FieldType::AutoInc: {
            const qint64 v = s.toLongLong(&ok);
            if (ok)
                return v;
            const double f = s.toDouble(&ok);
            return ok ? QVariant(f) : QVariant(s);
        }
        case FieldType::Number: {
            const double f = s.toDouble(&ok);
            return ok ? QVariant(f) : QVariant(s);
        }
        case FieldType::Logical:
            return s.compare("true", Qt::CaseInsensitive) == 0 || s == "1";
        default:
            return s;
        }
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QByteArray(data, sqlite3_column_bytes(statement, column));
    }
    }
    return {};
}

} // namespace db::detail
