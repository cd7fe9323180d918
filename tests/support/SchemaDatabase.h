#pragma once

#include "tests/support/EngineDatabase.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/Rows.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct sqlite3;

namespace norva::testsupport {

// The host schema with its demo rows (DatabaseTemplate::hostSchema()), with a runner for Oracle
// statements. On SQLite the statements run on a plain connection of their own, opened through
// Qt's driver, so what answers them is the host's functions as every connection gets them (the
// auto extension), not the engine's own; on PostgreSQL they run on the engine's connection.
class SchemaDatabase {
public:
    explicit SchemaDatabase(TestEngine engine = TestEngine::SQLite);
    ~SchemaDatabase();
    SchemaDatabase(const SchemaDatabase&) = delete;
    SchemaDatabase& operator=(const SchemaDatabase&) = delete;

    sqlite3* handle() const { return m_handle; }
    QString path() const { return m_server.location(); }

    TestEngine engine() const { return m_server.engine(); }
    // Translates for the engine, binds `params` (by name, case-insensitive) to the slots and runs
    // every statement in order; returns the rows of the last one. Throws SqlError.
    Rows run(const QString& oracleSql, const QVariantMap& params = {});
    // Plain SQLite SQL, no translation (SQLite only).
    Rows sqlite(const QString& sql);
    // The role password SET ROLE must give, where the engine keeps it.
    void setRolePassword(const QString& password);
    // Column names of the last statement run.
    QStringList columns() const { return m_handle ? m_columns : m_server.columns(); }

private:
    // One statement of plain SQLite SQL on the own connection, `values` bound to its markers.
    Rows runPlain(const QString& sql, const QList<QVariant>& values, QStringList* columns);

    EngineDatabase m_server;
    QString m_connection;
    sqlite3* m_handle = nullptr;
    QStringList m_columns;
};

} // namespace norva::testsupport
