// Reading every row of a 1,000,000-row result through the query layer on PostgreSQL, against
// the bare libpq client in single-row mode on the same statement. Needs a server: the address
// in NORVA_TEST_PG (scripts/bench.sh starts a throwaway one). Also the memory that the rows of a
// result still streaming take once another statement needs the connection (a million-row lookup
// counted while it shows its first rows), per row set aside.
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
#include <unistd.h>

namespace {

// Resident memory of this process, in bytes.
double residentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

} // namespace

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

    {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QString::fromLatin1(sql)});
        q.open(); // the first row read, the rest streaming
        const double before = residentBytes();
        norva::platform::db::Query other;
        other.setDatabaseName(QStringLiteral("Data_Base"));
        other.setSql({QStringLiteral("SELECT 1 X")});
        other.open(); // the rest of the first result is set aside
        const double after = residentBytes();
        std::printf("figure pg_rows_set_aside_bytes_per_row %.0f bytes\n",
                    (after - before) / 999999.0);
        int rows = q.fetchMore(1 << 21) + q.fetchedRowCount();
        sink += rows;
    }
    std::fflush(stdout);
    return sink == 0 ? 1 : 0;
}
