#pragma once

#include "tests/support/EngineDatabase.h"
#include "tests/support/QStringPrinter.h"
#include "tests/support/TempDir.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

struct sqlite3;

namespace norva::testsupport {

using Rows = std::vector<std::vector<QVariant>>;

// A seeded host database, with a runner for Oracle statements: on SQLite a fresh file opened
// through Qt's driver (so the host's functions arrive through the auto extension), on PostgreSQL
// a fresh database on the test server.
class HostDatabase {
public:
    explicit HostDatabase(TestEngine engine = TestEngine::SQLite);
    ~HostDatabase();
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    sqlite3* handle() const { return m_handle; }
    QString path() const { return m_path; }

    TestEngine engine() const { return m_engine; }
    // Translates for the engine, binds `params` (by name, case-insensitive) to the slots and runs
    // every statement in order; returns the rows of the last one. Throws SqlError.
    Rows run(const QString& oracleSql, const QVariantMap& params = {});
    // Plain SQLite SQL, no translation (SQLite only).
    Rows sqlite(const QString& sql);
    // The role password SET ROLE must give, where the engine keeps it.
    void setRolePassword(const QString& password);
    // Column names of the last statement run.
    QStringList columns() const { return m_columns; }

private:
    Rows runOnServer(const QString& oracleSql, const QVariantMap& params);

    TestEngine m_engine;
    std::unique_ptr<EngineDatabase> m_server;
    std::unique_ptr<platform::db::Connection> m_native;
    TempDir m_dir;
    QString m_path;
    QString m_connection;
    sqlite3* m_handle = nullptr;
    QStringList m_columns;
};

} // namespace norva::testsupport
