/*
 * Moves values between SQLite's UTF-8 function interface and Qt strings or doubles, so that SQL
 * functions need not handle encodings and buffer lifetimes.
 */
#pragma once

#include <QByteArray>
#include <QString>

#include <cmath>
#include <sqlite3.h>

namespace norva::platform::db {

// Reading arguments and setting results of the host's SQLite functions.
class SqliteValues {
public:
    static bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
    static QString text(sqlite3_value* v) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                 sqlite3_value_bytes(v));
    }
    static void resultText(sqlite3_context* ctx, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local buffer is gone when this
        // returns.
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    static void resultError(sqlite3_context* ctx, const QString& message) {
        const QByteArray utf8 = message.toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
    }
    // Oracle NUMBERs come back as integers when they are whole.
    static void resultNumber(sqlite3_context* ctx, double value) {
        // 3.0 becomes the integer 3, while 2.5 stays a double. The bound keeps the cast within 64
        // bits and below 2^53, where doubles still hold every whole number exactly.
        if (std::nearbyint(value) == value && std::fabs(value) < 9.0e15)
            sqlite3_result_int64(ctx, sqlite3_int64(value));
        else
            sqlite3_result_double(ctx, value);
    }
};

} // namespace norva::platform::db
