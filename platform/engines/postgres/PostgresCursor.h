#pragma once

#include "platform/db/Cursor.h"
#include "platform/sql/SqlError.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVector>
#include <deque>
#include <memory>
#include <optional>

struct pg_conn;
struct pg_result;

namespace norva::platform::db {

// A cursor on a PostgreSQL statement sent through libpq in single-row mode, so a result of a
// million rows arrives one row at a time. A connection streams one result at a time: when
// another statement needs it, the cursor still streaming reads the rest of its rows into memory
// first (yield()), so that no row is ever lost to the later statement. Those rows are kept as
// the server sent them, packed (a length and the bytes per value, a few bytes over the data
// itself), not as one libpq result per row, which costs kilobytes each: a lookup of a million
// rows that is counted while it streams must not take gigabytes.
class PostgresCursor : public Cursor {
public:
    // Sends the statement with `values` bound to $1, $2, ... (text, bytes as binary).
    PostgresCursor(pg_conn* conn, const QString& sql, const QList<QVariant>& values);
    ~PostgresCursor() override;
    PostgresCursor(const PostgresCursor&) = delete;
    PostgresCursor& operator=(const PostgresCursor&) = delete;

    int columnCount() const override { return int(m_classes.size()); }
    QString columnName(int column) const override { return m_names.value(column); }
    FieldClass columnClass(int column) const override { return m_classes.value(column); }
    int columnSize(int column) const override { return m_sizes.value(column); }
    bool fetch(QVector<QVariant>& row) override;
    bool fetchInto(RowSink& sink) override;

    // A cursor on a statement that may only read: it runs in a read-only transaction of its own
    // (inside a caller's transaction, in a savepoint made read-only), which is rolled back when
    // its result ends, so nothing it did stays, whatever it called.
    static std::unique_ptr<PostgresCursor> readOnly(pg_conn* conn, const QString& sql,
                                                    const QList<QVariant>& values);

    // Reads the rest of the result into memory and frees the connection.
    void yield();

    // Runs a statement to its end on `conn` (yielding whatever streams on it first); the number
    // of rows it changed. Throws SqlError with the server's message and SQLSTATE.
    static int execute(pg_conn* conn, const QString& sql, const QList<QVariant>& values);
    // Runs a script of several statements without values through the simple protocol, which
    // takes them whole; the first that fails stops it and is thrown.
    static void runScript(pg_conn* conn, const QString& script);
    // Makes `conn` free for a new statement: the cursor streaming on it, if any, yields.
    static void claim(pg_conn* conn);
    // A transaction is open on `conn` (also while a cursor streams on it).
    static bool transactionOpen(pg_conn* conn);
    // Commits the transaction on `conn`. Throws SqlError when the server rolled it back instead
    // (an earlier error in it), giving that error's reason.
    static void commit(pg_conn* conn);
    // The last error the server reported on `conn`, kept for the commit that it spoils.
    static void noteFailure(pg_conn* conn, const QString& reason);

private:
    // The next single-row result from the server; nullptr at the end.
    pg_result* receive();
    void describe(pg_result* res);
    template <typename Source> void readRow(const Source& source, QVector<QVariant>& row) const;
    template <typename Source> void writeRow(const Source& source, RowSink& sink) const;
    // Hands the next row (read ahead, or from the server) to `read`; false at the end.
    template <typename Read> bool readNext(Read&& read);
    // Appends one row to the rows read ahead.
    void keep(pg_result* res);
    void finish();

    pg_conn* m_conn;
    bool m_streaming = false;
    bool m_described = false;
    QStringList m_names;
    QVector<FieldClass> m_classes;
    QVector<int> m_sizes;
    QVector<unsigned> m_types;
    // Rows read ahead by yield(), in blocks of about kBlockSize bytes; a row never spans two
    // blocks. Per value: its length as a 32-bit integer (-1 for null), then its bytes.
    static constexpr qsizetype kBlockSize = 1 << 20;
    std::deque<QByteArray> m_kept;
    qsizetype m_keptPos = 0;         // read position in the first block
    std::optional<SqlError> m_error; // met by yield(), thrown after the pending rows
    bool m_cancelable = false;       // sent outside a transaction
    QByteArray m_closing;            // ends the read-only transaction when the result ends
};

} // namespace norva::platform::db
