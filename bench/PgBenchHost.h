#pragma once

#include "erp_standin/HostDatabase.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>

using norva::erp_standin::HostDatabase;

// The host's connection to the PostgreSQL server in NORVA_TEST_PG (scripts/bench.sh starts a
// throwaway one), with the host schema created as the host creates it on first use, so that a
// benchmark runs on a fresh cluster as the module runs on a real one.
struct PgBenchHost {
    // Null when NORVA_TEST_PG is not set: the benchmark is skipped, saying so.
    static std::unique_ptr<PgBenchHost> open(const char* bench) {
        const QString server = qEnvironmentVariable("NORVA_TEST_PG");
        if (server.isEmpty()) {
            std::fprintf(stderr, "%s: NORVA_TEST_PG is not set; skipped\n", bench);
            return nullptr;
        }
        auto h = std::make_unique<PgBenchHost>();
        h->host = std::make_unique<HostDatabase>(server);
        h->host->prepare(QString());
        return h;
    }
    // Runs the server's own SQL on the host's connection (tables of the benchmark's own).
    void run(const QStringList& statements) const {
        QSqlQuery q(host->connection());
        for (const QString& sql : statements)
            if (!q.exec(sql))
                throw std::runtime_error(q.lastError().text().toStdString());
    }
    PGconn* conn() const {
        return *static_cast<PGconn* const*>(host->connection().driver()->handle().constData());
    }
    std::unique_ptr<HostDatabase> host;
};
