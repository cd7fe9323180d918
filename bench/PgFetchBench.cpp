// Reading every row of a 1,000,000-row table through the query layer on PostgreSQL, against the
// bare libpq client in single-row mode on the same statement. Needs a server: the address in
// NORVA_TEST_PG (scripts/bench.sh starts a throwaway one). Also the memory that the rows of a
// result still streaming take once another statement needs the connection (a million-row lookup
// counted while it shows its first rows), per row set aside.
#include "bench/BenchTimer.h"
#include "bench/PgBenchHost.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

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

// The statement reads a table, so that both sides hand the server the very same text (the query
// layer passes it on unchanged) and the ratio is the client's cost alone.
const char* const kSql = "SELECT ID, NOME, VALOR FROM BENCH_FETCH";

int run() {
    const std::unique_ptr<PgBenchHost> pg = PgBenchHost::open("bench_pg_fetch");
    if (!pg)
        return 0;
    pg->run({QStringLiteral("DROP TABLE IF EXISTS BENCH_FETCH"),
             QStringLiteral("CREATE TABLE BENCH_FETCH (ID INTEGER, NOME VARCHAR(60), "
                            "VALOR NUMERIC(12,2))"),
             QStringLiteral("INSERT INTO BENCH_FETCH SELECT X, 'Local de entrega ' || X, X * 1.5 "
                            "FROM GENERATE_SERIES(1, 1000000) X"),
             QStringLiteral("VACUUM ANALYZE BENCH_FETCH")});
    PGconn* conn = pg->conn();
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(pg->host->handle());

    double sink = 0;
    const auto bare = [&] {
        PQsendQueryParams(conn, kSql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsetSingleRowMode(conn);
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                sink += double(std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10));
                sink += double(PQgetlength(r, 0, 1));
                sink += std::strtod(PQgetvalue(r, 0, 2), nullptr);
            }
            PQclear(r);
        }
    };
    const auto ours = [&] {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setUniDirectional(true);
        q.setSql({QString::fromLatin1(kSql)});
        q.open();
        norva::platform::db::Field& id = q.field(0);
        norva::platform::db::Field& nome = q.field(1);
        norva::platform::db::Field& valor = q.field(2);
        for (; !q.eof(); q.next()) {
            sink += double(id.value().toLongLong());
            sink += double(nome.value().toString().size());
            sink += valor.value().toDouble();
        }
    };
    // Side by side, alternating which goes first: each pair shares the machine's load.
    bare();
    ours();
    std::vector<double> ratios;
    for (int i = 0; i < 7; ++i) {
        double b = 0;
        double o = 0;
        if (i % 2) {
            o = medianSeconds(1, ours);
            b = medianSeconds(1, bare);
        } else {
            b = medianSeconds(1, bare);
            o = medianSeconds(1, ours);
        }
        ratios.push_back(o / b);
    }
    std::printf("ratio fetch_vs_libpq %.2f\n", median(ratios));
    std::fflush(stdout);

    {
        norva::platform::db::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QString::fromLatin1(kSql)});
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
    pg->run({QStringLiteral("DROP TABLE BENCH_FETCH")});
    return sink == 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pg_fetch: %s\n", e.what());
        return 1;
    }
}
