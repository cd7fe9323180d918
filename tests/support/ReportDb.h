#pragma once

#include "tests/support/EngineDatabase.h"

#include "platform/dataset/Database.h"

#include <memory>

// A table of delivery locations of the wanted size, adopted by the alias "Data_Base": on a
// database of its own (an SQLite file), or on one a test already made on some engine.
class ReportDb {
public:
    explicit ReportDb(int rows = 0)
        : m_own(std::make_unique<norva::testsupport::EngineDatabase>(
              norva::testsupport::TestEngine::SQLite))
        , m_engine(*m_own) {
        create(rows);
    }
    ReportDb(norva::testsupport::EngineDatabase& engine, int rows)
        : m_engine(engine) {
        create(rows);
    }
    ~ReportDb() { db.releaseHandle(); }
    ReportDb(const ReportDb&) = delete;
    ReportDb& operator=(const ReportDb&) = delete;

    bool sqlite() const { return m_engine.engine() == norva::testsupport::TestEngine::SQLite; }
    QSqlDatabase connection() const { return m_engine.connection(); }
    // A table definition with Oracle's type names, in the engine's own words.
    QString ddl(const QString& oracleDdl) const { return m_engine.ddl(oracleDdl); }
    void exec(const QString& sql) { m_engine.exec(sql); }
    void fill(int rows) {
        exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                            "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega ' || x, "
                            "'Cidade ' || (x % 7), x * 1.5, %2 FROM c")
                 .arg(rows)
                 .arg(sqlite() ? QStringLiteral("'2024-03-05'")
                               : QStringLiteral("TIMESTAMP '2024-03-05'")));
    }

    norva::platform::db::Database db;

private:
    void create(int rows) {
        exec(ddl(QStringLiteral("CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                                "CIDADE VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE)")));
        if (rows > 0)
            fill(rows);
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(m_engine.handle());
    }

    std::unique_ptr<norva::testsupport::EngineDatabase> m_own;
    norva::testsupport::EngineDatabase& m_engine;
};
