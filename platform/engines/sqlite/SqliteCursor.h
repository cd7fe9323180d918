#pragma once

#include "platform/db/Cursor.h"

#include <QList>

struct sqlite3;
struct sqlite3_stmt;

namespace norva::platform::db {

// A cursor on a statement prepared directly on the connection's sqlite3 handle (the same handle
// that Qt's driver uses, so transactions and uncommitted work are shared).
class SqliteCursor : public Cursor {
public:
    // Prepares and binds; throws SqlError with the engine's message. `values` are bound to the
    // markers in order. Text after the first statement is refused, never dropped. With
    // `readOnly` the statement is refused when it would write or call a function that is not a
    // reading one (SqliteReadOnlyGuard).
    SqliteCursor(sqlite3* db, const QString& sql, const QList<QVariant>& values,
                 bool readOnly = false);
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

    static QVariant columnValue(sqlite3_stmt* stmt, int column, FieldClass cls);
    // The same value written into `slot`, reusing what it holds where the type allows.
    static void readColumn(sqlite3_stmt* stmt, int column, FieldClass cls, QVariant& slot);
    static void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value);

private:
    [[noreturn]] void fail(int rc) const;
    // Steps to the next row; false at the end.
    bool step();

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_columns = 0;
    QVector<FieldClass> m_classes;
    QVector<int> m_sizes;
    bool m_done = false;
};

} // namespace norva::platform::db
