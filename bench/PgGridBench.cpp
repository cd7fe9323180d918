// Ctrl+End on a data grid over a 1,000,000-row table on PostgreSQL, to the last row painted,
// against the bare libpq client in single-row mode reading every value of the same statement.
// Needs a server: the address in NORVA_TEST_PG (scripts/bench.sh starts a throwaway one).
#include "bench/BenchTimer.h"
#include "bench/GridHarness.h"
#include "bench/PgBenchHost.h"

#include "platform/dataset/Database.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kRows = 1000000;
// The same text reaches the server from both sides: the query layer passes it on unchanged.
const char* const kSql = "SELECT * FROM BENCH_GRID ORDER BY ID";

// The bare client reading the statement to its last row, every value.
Cost bareToEnd(PGconn* conn, double& sink) {
    return measure([&] {
        PQsendQueryParams(conn, kSql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQsetSingleRowMode(conn);
        while (PGresult* r = PQgetResult(conn)) {
            if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                sink += double(std::strtoll(PQgetvalue(r, 0, 0), nullptr, 10));
                for (int c = 1; c <= 3; ++c)
                    sink += double(PQgetlength(r, 0, c));
                sink += std::strtod(PQgetvalue(r, 0, 4), nullptr);
            }
            PQclear(r);
        }
    });
}

Cost gridToEnd() {
    OpenGrid g({QStringLiteral("SELECT * FROM BENCH_GRID"), QStringLiteral("ORDER BY ID")});
    const Cost cost = measure([&] { g.pressCtrlEnd(); });
    if (g.q.recNo() != kRows - 1 || g.grid.currentIndex().row() != kRows - 1)
        throw std::runtime_error("Ctrl+End landed on row " + std::to_string(g.q.recNo()));
    return cost;
}

int run() {
    const std::unique_ptr<PgBenchHost> pg = PgBenchHost::open("bench_pg_grid");
    if (!pg)
        return 0;
    pg->run(
        {QStringLiteral("DROP TABLE IF EXISTS BENCH_GRID"),
         QStringLiteral("CREATE TABLE BENCH_GRID (ID INTEGER PRIMARY KEY, DESCRICAO "
                        "VARCHAR(60), CIDADE VARCHAR(40), CEP VARCHAR(9), VALOR NUMERIC(12,2))"),
         QStringLiteral("INSERT INTO BENCH_GRID SELECT I, 'Local de entrega ' || I, "
                        "'Cidade ' || (I % 5000), LPAD((I % 100000)::TEXT, 5, '0') || '-' || "
                        "LPAD((I % 1000)::TEXT, 3, '0'), I * 1.5 FROM GENERATE_SERIES(1, %1) I")
             .arg(kRows),
         QStringLiteral("VACUUM ANALYZE BENCH_GRID")});
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(pg->host->handle());

    double sink = 0;
    gridToEnd(); // warm up fonts, styles and the server's cache
    std::vector<double> grid, bare, ratios;
    for (int i = 0; i < 7; ++i) {
        // Alternating which goes first; each pair shares the machine's load. Wall clock: the
        // server works for both sides alike, and waiting for it is part of what a user sees.
        Cost ours;
        Cost engine;
        if (i % 2) {
            ours = gridToEnd();
            engine = bareToEnd(pg->conn(), sink);
        } else {
            engine = bareToEnd(pg->conn(), sink);
            ours = gridToEnd();
        }
        grid.push_back(ours.wall);
        bare.push_back(engine.wall);
        ratios.push_back(ours.wall / engine.wall);
    }
    std::printf("figure pg_grid_end_1m %.1f ms\n", median(grid) * 1e3);
    std::printf("figure pg_grid_end_1m_libpq %.1f ms\n", median(bare) * 1e3);
    std::printf("ratio pg_grid_end_1m_vs_libpq %.3f\n", sink != 0 ? median(ratios) : -1.0);
    std::fflush(stdout);
    database.releaseHandle();
    pg->run({QStringLiteral("DROP TABLE BENCH_GRID")});
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pg_grid: %s\n", e.what());
        return 1;
    }
}
