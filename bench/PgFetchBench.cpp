// Reading every row of a 1,000,000-row result through the query layer on PostgreSQL, against
// the bare libpq client in single-row mode on the same statement. Needs a server: the address
// in NORVA_TEST_PG (scripts/bench.sh starts a throwaway one).
#include "bench/BenchTimer.h"

#include "platform/db/ConnectionFactory.h"
#include "platform/db/Database.h"
#include "platform/db/HostHandle.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <cstdio>
#include <libpq-fe.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString server = qEnvironmentVariable("NORVA_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "bench_pg_fetch: NORVA_TEST_PG is not set; skipped\n");
        return 0;
    }
    const quintptr handle = 0x9e5;
    QSqlDatabase db = norva::platform::db::ConnectionFactory::addDatabase(
        server, norva::platform::db::HostHandle::connectionName(handle));
    if (!db.open()) {
        std::fprintf(stderr, "bench_pg_fetch: cannot connect\n");
        return 1;
    }
    PGconn* conn = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(handle);
    const char* sql = "SELECT X ID, 'Local de entrega ' || X NOME, CAST(X * 1.5 AS NUMERIC(12,2)) "
                      "VALOR FROM GENERATE_SERIES(1, 1000000) X";

    double sink = 0;
    const double bare = medianSeconds(5, [&] {
        PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsetSingleRowMode(conn);
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                sink += double(std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10));
                sink += double(PQgetlength(r, 0, 1));
                sink += std::strtod(PQgetvalue(r, 0, 2), nullptr);
            }
            PQclear(r);
        }
    });
    const double ours = medianSeconds(5, [&] {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setUniDirectional(true);
        q.setSql({QString::fromLatin1(sql)});
        q.open();
        norva::platform::db::Field& id = q.field(0);
        norva::platform::db::Field& nome = q.field(1);
        norva::platform::db::Field& valor = q.field(2);
        for (; !q.eof(); q.next()) {
            sink += double(id.value().toLongLong());
            sink += double(nome.value().toString().size());
            sink += valor.value().toDouble();
        }
    });
    std::printf("ratio fetch_vs_libpq %.2f\n", ours / bare);
    std::fflush(stdout);
    return sink == 0 ? 1 : 0;
}
