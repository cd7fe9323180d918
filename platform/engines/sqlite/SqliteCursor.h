#pragma once

#include "platform/db/Cursor.h"

#include <QList>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace norva::platform::db {

// A cursor on a statement prepared directly on the connection's sqlite3 handle (the same handle
// that Qt's driver uses, so transactions and uncommitted work are shared).
class SqliteCursor : public Cursor {
public:
    // A prepared statement with the classes and sizes of its columns: what it takes to run the
    // statement again without preparing it again.
    struct Prepared {
        QString sql;
        sqlite3_stmt* stmt = nullptr;
        QVector<FieldClass> classes;
        QVector<int> sizes;
        // The engine's count of its own preparations of the statement when it was described.
        int reprepared = 0;
    };
    // Receives a statement the cursor is done with, reset and with its bindings cleared; it is
    // the receiver's to keep or finalize.
    using GiveBack = std::function<void(Prepared&)>;

    // Prepares one statement; throws SqlError with the engine's message. Text after the first
    // statement is refused, never dropped. With `readOnly` the statement is refused when it
    // would write or call a function that is not a reading one (SqliteReadOnlyGuard).
    static Prepared prepare(sqlite3* db, const QString& sql, bool readOnly = false);

    // Prepares and binds; throws SqlError with the engine's message. `values` are bound to the
    // markers in order. A read-only statement also runs within the statement budget: the time
    // spent stepping it, summed over its rows, is bounded (StatementBudget).
    SqliteCursor(sqlite3* db, const QString& sql, const QList<QVariant>& values,
                 bool readOnly = false);
    // Binds and runs a statement prepared before; `giveBack` gets it back when the cursor ends,
    // also when the binding fails.
    SqliteCursor(sqlite3* db, Prepared prepared, const QList<QVariant>& values, GiveBack giveBack);
    ~SqliteCursor() override;
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    int columnCount() const override { return m_columns; }
    QString columnName(int column) const override;
    FieldClass columnClass(int column) const override;
    int columnSize(int column) const override;
    bool fetch(QVector<QVariant>& row) override;
    bool fetchInto(RowSink& sink) override;

    // Runs the statement to its end; the number of rows it changed.
    int execute();
    // Binds `values` to a statement prepared before and runs it to its end, leaving it reset
    // with its bindings cleared for the next run; the number of rows it changed. What a bulk
    // change runs for every row, without a cursor.
    static int run(sqlite3* db, Prepared& prepared, const QList<QVariant>& values);

    static QVariant columnValue(sqlite3_stmt* stmt, int column, FieldClass cls);
    // The same value written into `slot`, reusing what it holds where the type allows.
    static void readColumn(sqlite3_stmt* stmt, int column, FieldClass cls, QVariant& slot);
    static void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);

private:
    [[noreturn]] static void fail(sqlite3* db, int rc);
    // Steps to the next row; false at the end.
    bool step();
    // One sqlite3_step, within what is left of the budget.
    int budgetedStep();
    static void bindAll(sqlite3* db, sqlite3_stmt* stmt, const QList<QVariant>& values);
    static void describe(Prepared& p);
    // Finalizes the statement, or hands it back reset.
    void release();

    sqlite3* m_db;
    Prepared m_prepared;
    sqlite3_stmt* m_stmt = nullptr;
    int m_columns = 0;
    GiveBack m_giveBack;
    bool m_done = false;
    bool m_stepped = false;
    // Of a read-only statement: what it may still spend stepping, in nanoseconds; 0 unbounded.
    qint64 m_budgetNs = 0;
    int m_budgetMs = 0;
};

} // namespace norva::platform::db
