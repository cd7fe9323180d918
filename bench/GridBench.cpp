// The grid over a million-row query against the same over a hundred rows: the time to show the
// first screen, and the peak memory with it shown (each size in a process of its own). Then
// Ctrl+End on the million rows to the last row painted, against the bare engine stepping the same
// statement to its last row; and the memory a buffered row takes once all are read, against the
// bytes a row takes in the database file.
#include "bench/BenchTimer.h"
#include "bench/GridHarness.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/HostHandle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace norva::platform;

constexpr quintptr kHandle = 0x5eed;

void createTables(const QString& file) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
    db.setDatabaseName(file);
    db.open();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
        for (const auto& [name, rows] : {std::pair{"BIG", 1000000}, std::pair{"SMALL", 100}}) {
            q.exec(
                QStringLiteral("CREATE TABLE %1 (ID INTEGER PRIMARY KEY, DESCRICAO VARCHAR2(60), "
                               "CIDADE VARCHAR2(40), CEP VARCHAR2(9), VALOR NUMBER(12,2))")
                    .arg(QLatin1String(name)));
            q.exec(QStringLiteral(
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < %2) INSERT INTO %1 SELECT i, 'Local de entrega ' || i, "
                       "'Cidade ' || (i % 5000), printf('%05d-%03d', i % 100000, i % 1000), "
                       "i * 1.5 FROM n")
                       .arg(QLatin1String(name))
                       .arg(rows));
        }
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
}

// A host connection adopted under Data_Base, as the module runs.
struct Session {
    explicit Session(const QString& file) {
        QSqlDatabase host = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                      db::HostHandle::connectionName(kHandle));
        host.setDatabaseName(file);
        host.open();
        database.setAliasName(QStringLiteral("Data_Base"));
        database.adoptHandle(kHandle);
    }
    ~Session() {
        database.releaseHandle();
        QSqlDatabase::database(db::HostHandle::connectionName(kHandle)).close();
        QSqlDatabase::removeDatabase(db::HostHandle::connectionName(kHandle));
    }
    db::Database database;
};

constexpr int kBigRows = 1000000;
const char* const kBigSql = "SELECT * FROM BIG ORDER BY ID";

// Opens the table in a grid and paints its first screen; milliseconds.
double showFirstScreen(const char* table) {
    QElapsedTimer t;
    t.start();
    OpenGrid g({QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)),
                QStringLiteral("ORDER BY ID")});
    return double(t.nsecsElapsed()) / 1e6;
}

// Ctrl+End on the million rows.
Cost ctrlEnd() {
    OpenGrid g({QStringLiteral("SELECT * FROM BIG"), QStringLiteral("ORDER BY ID")});
    const Cost cost = measure([&] { g.pressCtrlEnd(); });
    if (g.q.recNo() != kBigRows - 1 || g.grid.currentIndex().row() != kBigRows - 1)
        std::fprintf(stderr, "Ctrl+End landed on row %d\n", g.q.recNo());
    return cost;
}

sqlite3* handleOf(const db::Database& database) {
    const QVariant h =
        QSqlDatabase::database(db::HostHandle::connectionName(database.handle()), false)
            .driver()
            ->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// The bare engine stepping the grid's statement to its last row, reading each value.
Cost bareEngineToEnd(const db::Database& database, double& sink) {
    return measure([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(handleOf(database), kBigSql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            sink += double(sqlite3_column_int64(st, 0));
            for (int c = 1; c <= 3; ++c) {
                (void)sqlite3_column_text(st, c);
                sink += double(sqlite3_column_bytes(st, c));
            }
            sink += sqlite3_column_double(st, 4);
        }
        sqlite3_finalize(st);
    });
}

qint64 statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Bytes of memory a row takes once Ctrl+End has read all of them into the grid.
double bytesPerBufferedRow() {
    OpenGrid g({QStringLiteral("SELECT * FROM BIG"), QStringLiteral("ORDER BY ID")});
    const qint64 before = statusKb("VmRSS:");
    g.pressCtrlEnd();
    const qint64 after = statusKb("VmRSS:");
    return double(after - before) * 1024.0 / double(g.q.fetchedRowCount());
}

qint64 peakRssKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

qint64 childPeak(const QString& self, const QString& file, const char* table) {
    QProcess p;
    p.start(self, {QStringLiteral("--memory"), file, QLatin1String(table)});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--row-bytes")) {
        Session s(args.at(2));
        std::printf("%.1f\n", bytesPerBufferedRow());
        return 0;
    }
    if (args.size() == 4 && args.at(1) == QLatin1String("--memory")) {
        Session s(args.at(2));
        showFirstScreen(args.at(3).toLatin1().constData());
        std::printf("%lld\n", static_cast<long long>(peakRssKb()));
        return 0;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("grid.db"));
    createTables(file);

    {
        Session s(file);
        showFirstScreen("SMALL"); // warm up fonts, styles and the file cache
        showFirstScreen("BIG");
        std::vector<double> big, small, ratios;
        for (int i = 0; i < 31; ++i) {
            // Alternate which size goes first, so that neither always follows the other.
            if (i % 2) {
                small.push_back(showFirstScreen("SMALL"));
                big.push_back(showFirstScreen("BIG"));
            } else {
                big.push_back(showFirstScreen("BIG"));
                small.push_back(showFirstScreen("SMALL"));
            }
            // Runs side by side share the machine's load: compare each pair.
            ratios.push_back(big.back() / small.back());
        }
        std::printf("figure grid_open_100 %.2f ms\n", median(small));
        std::printf("figure grid_open_1m %.2f ms\n", median(big));
        std::printf("ratio grid_open_1m_vs_100 %.3f\n", median(ratios));
        std::fflush(stdout);

        double sink = 0;
        std::vector<double> grid, bare, wallRatios, cpuRatios;
        for (int i = 0; i < 7; ++i) {
            const Cost engine = bareEngineToEnd(s.database, sink);
            const Cost ours = ctrlEnd();
            grid.push_back(ours.wall);
            bare.push_back(engine.wall);
            wallRatios.push_back(ours.wall / engine.wall);
            cpuRatios.push_back(ours.cpu / engine.cpu);
        }
        std::printf("figure grid_end_1m %.1f ms\n", median(grid) * 1e3);
        std::printf("figure grid_end_1m_engine %.1f ms\n", median(bare) * 1e3);
        std::printf("figure grid_end_1m_vs_engine_wall %.3f x\n", median(wallRatios));
        std::printf("ratio grid_end_1m_vs_engine %.3f\n", sink != 0 ? median(cpuRatios) : -1.0);
        std::fflush(stdout);
    }

    const QString self = QApplication::applicationFilePath();
    const qint64 small = childPeak(self, file, "SMALL");
    const qint64 big = childPeak(self, file, "BIG");
    std::printf("figure grid_mem_100 %lld kB\n", static_cast<long long>(small));
    std::printf("figure grid_mem_1m %lld kB\n", static_cast<long long>(big));
    std::printf("ratio grid_mem_1m_vs_100 %.3f\n", small > 0 ? double(big) / double(small) : -1.0);

    QProcess p;
    p.start(self, {QStringLiteral("--row-bytes"), file});
    p.waitForFinished(300000);
    const double rowBytes = p.readAllStandardOutput().trimmed().toDouble();
    const double fileBytes = double(QFileInfo(file).size()) / double(kBigRows + 100);
    std::printf("figure grid_row_bytes %.1f B\n", rowBytes);
    std::printf("figure grid_file_row_bytes %.1f B\n", fileBytes);
    std::printf("ratio grid_row_bytes_vs_file %.3f\n", rowBytes > 0 ? rowBytes / fileBytes : -1.0);
    return 0;
}
