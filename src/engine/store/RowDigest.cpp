#include "RowDigest.h"

#include "SqliteHandle.h"
#include "Sql.h"

#include <QtGlobal>
#include <cstring>
#include <sqlite3.h>

namespace ruvo::RowDigest {

namespace {

constexpr quint64 Multiplier = 0xc6a4a7935bd1e995ULL;

// Mixes bytes into hash eight at a time (the step of MurmurHash64A): the
// digest runs over every article text at each send, so it must be cheap; it
// guards against a changed row, not against an attacker.
quint64 mix(quint64 hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    hash ^= size * Multiplier;
    for (; size >= 8; size -= 8, bytes += 8) {
        quint64 word;
        std::memcpy(&word, bytes, 8);
        word *= Multiplier;
        word ^= word >> 47;
        word *= Multiplier;
        hash ^= word;
        hash *= Multiplier;
    }
    if (size > 0) {
        quint64 word = 0;
        std::memcpy(&word, bytes, size);
        hash ^= word;
        hash *= Multiplier;
    }
    hash ^= hash >> 47;
    return hash;
}

// Each value adds its type and its bytes, so 1, 1.0, '1' and a value moved
// to the next column all come out differently.
void digest(sqlite3_context* context, int count, sqlite3_value** values)
{
    quint64 hash = 0x52555630; // any fixed start: digests are compared within one run
    for (int i = 0; i < count; ++i) {
        const int type = sqlite3_value_type(values[i]);
        const quint64 tag = quint64(type) << 32 | quint64(i);
        hash = mix(hash, &tag, sizeof tag);
        switch (type) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 number = sqlite3_value_int64(values[i]);
            hash = mix(hash, &number, sizeof number);
            break;
        }
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(values[i]);
            hash = mix(hash, &number, sizeof number);
            break;
        }
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // The size goes in with the bytes (mix adds it), so "ab","c" differs from "a","bc".
            const void* bytes = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(values[i]))
                                                    : sqlite3_value_blob(values[i]);
            hash = mix(hash, bytes, size_t(sqlite3_value_bytes(values[i])));
            break;
        }
        default:
            break; // Null: its type said it
        }
    }
    sqlite3_result_int64(context, sqlite3_int64(hash));
}

} // namespace

bool install(const QSqlDatabase& db)
{
    sqlite3* handle = sqliteHandle(db);
    if (!handle)
        return false;
    return sqlite3_create_function_v2(handle, FunctionName, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                      digest, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString expression(const QSqlDatabase& db, const QStringList& values)
{
    if (values.isEmpty())
        return {};
    if (Sql::isServer(db))
        return QStringLiteral("hashtextextended(row(%1)::text, 0)").arg(values.join(u','));
    if (!install(db))
        return {};
    return QStringLiteral("%1(%2)").arg(QLatin1String(FunctionName), values.join(u','));
}

} // namespace ruvo::RowDigest
