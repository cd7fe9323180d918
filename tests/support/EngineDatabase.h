#pragma once

#include "tests/support/DatabaseTemplate.h"
#include "tests/support/Rows.h"
#include "tests/support/TempDir.h"

#include "platform/db/EngineStatement.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace norva::platform::db {
class Connection;
struct SqlDialect;
} // namespace norva::platform::db

namespace norva::testsupport {

// The engines every database test runs on, in the manner of Qt's own SQL tests: one
// parameterised fixture instantiated over this list.
enum class TestEngine { SQLite, PostgreSQL };

std::vector<TestEngine> testEngines();
std::string engineName(const ::testing::TestParamInfo<TestEngine>& info);

// Why the engine cannot run here (empty when it can). PostgreSQL needs the server the test
// command starts (scripts/test.sh; its address in NORVA_TEST_PG).
QString engineUnavailable(TestEngine engine);
// Under CI (CI=true) a missing engine fails the test instead of skipping it.
bool underCi();

// A fresh database on one engine for one test: an SQLite file in a temporary folder, or a new
// database on the PostgreSQL test server (dropped afterwards). It is published as a host
// connection under handle(), so Database::adoptHandle() takes it. Given a template, it starts as a
// copy of it; otherwise empty.
class EngineDatabase {
public:
    explicit EngineDatabase(TestEngine engine, const DatabaseTemplate* from = nullptr);
    ~EngineDatabase();
    EngineDatabase(const EngineDatabase&) = delete;
    EngineDatabase& operator=(const EngineDatabase&) = delete;

    TestEngine engine() const { return m_engine; }
    quintptr handle() const { return quintptr(this); }
    QSqlDatabase connection() const { return m_db; }
    // What a host opens: the SQLite file, or the PostgreSQL URL (with its credentials).
    QString location() const { return m_location; }
    // The "SERVER NAME" of an own connection to the same database.
    QString serverName() const;
    // A second, independent connection (another workstation), registered under `name`.
    QSqlDatabase openAnother(const QString& name) const;

    // Engine SQL on the host connection, untranslated. exec() fails the test on an error.
    void exec(const QString& sql);
    bool tryExec(const QString& sql);
    // Every row of engine SQL; throws SqlError.
    Rows select(const QString& sql);
    // The first column of the first row; "<erro: ...>" when the statement fails.
    QVariant scalar(const QString& sql);
    // Every row as rowsText() writes them; "<erro: ...>" when the statement fails.
    QString rows(const QString& sql);

    // An Oracle statement as this engine runs it (the host schema's names included).
    QString translated(const QString& oracleSql);
    // Translates an Oracle statement, binds `params` (by name, case-insensitive) to its markers
    // and runs every statement it became, in order; returns the rows of the last one. Throws
    // SqlError.
    Rows run(const QString& oracleSql, const QVariantMap& params = {});
    // The statements an Oracle statement becomes on `dialect`, with `params` (by name,
    // case-insensitive) and the translation's own values bound in marker order.
    static QList<platform::db::EngineStatement> bound(const QString& oracleSql,
                                                      const QVariantMap& params,
                                                      const platform::db::SqlDialect& dialect);
    // Column names of the last statement run().
    QStringList columns() const { return m_columns; }
    // The engine's own SQL for a table definition written with Oracle's type names.
    QString ddl(const QString& oracleDdl) const;

private:
    platform::db::Connection& native();

    TestEngine m_engine;
    TempDir m_dir;
    QString m_location;
    QString m_name; // database name on the server
    QSqlDatabase m_db;
    std::unique_ptr<platform::db::Connection> m_native;
    QStringList m_columns;
};

} // namespace norva::testsupport

// Skips the test (fails it under CI) when the fixture's engine cannot run here.
#define NORVA_REQUIRE_ENGINE(engine)                                                               \
    do {                                                                                           \
        const QString norvaWhy = ::norva::testsupport::engineUnavailable(engine);                  \
        if (!norvaWhy.isEmpty()) {                                                                 \
            if (::norva::testsupport::underCi())                                                   \
                FAIL() << norvaWhy.toStdString();                                                  \
            GTEST_SKIP() << norvaWhy.toStdString();                                                \
        }                                                                                          \
    } while (false)
