// Peak memory of exporting 1,000,000 rows of a list to XLSX over that of exporting 1,000 rows,
// each size in a child process of its own so that neither sees the other's heap; and rows
// written per second.
#include "bench/BenchChild.h"

#include "framework/export/ListExporter.h"
#include "framework/report/ListingSource.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/HostHandle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr quintptr kHandle = 0xe4b0;
constexpr int kSmall = 1000;
constexpr int kLarge = 1000000;

void createDatabase(const QString& file, int rows) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA journal_mode=OFF"));
    q.exec(QStringLiteral("CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                          "CIDADE VARCHAR2(40), VALOR NUMBER(12,2), DATA DATE)"));
    q.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                          "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega número ' || x, "
                          "'São Paulo ' || (x % 97), x * 1.25, "
                          "date('2024-01-01', '+' || (x % 365) || ' days') FROM c")
               .arg(rows));
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
}

// Exports the first `rows` rows of the list to `xlsx`; prints "<peak kB> <rows> <seconds>".
int child(const QString& dbFile, const QString& xlsx, int rows) {
    openHostSqlite(dbFile, kHandle);
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(kHandle);
    norva::platform::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT CODIGO, NOME, CIDADE, VALOR, DATA FROM LOCAL"),
                  QStringLiteral(" WHERE CODIGO <= :LIMITE ORDER BY CODIGO")});
    query.paramByName(QStringLiteral("LIMITE")).setAsInteger(rows);
    query.open(); // as a list has it: open, first rows read

    norva::framework::ListingSource list;
    list.dataSet = &query;
    for (const char* field : {"CODIGO", "NOME", "CIDADE", "VALOR", "DATA"}) {
        norva::framework::ListingColumn col;
        col.fieldName = QString::fromLatin1(field);
        col.caption = col.fieldName.toLower();
        list.columns.append(col);
    }
    norva::framework::ListExporter exporter(list, QStringLiteral("Locais de Entrega"));
    QElapsedTimer t;
    t.start();
    const std::optional<qint64> written =
        exporter.run({xlsx, norva::framework::ExportFormat::Xlsx});
    const double seconds = t.nsecsElapsed() / 1e9;
    QFile::remove(xlsx);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %lld %.6f\n", usage.ru_maxrss, static_cast<long long>(written.value_or(-1)),
                seconds);
    return written == rows ? 0 : 1;
}

struct Run {
    long peakKb = -1;
    long long rows = 0;
    double seconds = 0;
};

Run childRun(const QString& dbFile, const QString& xlsx, int rows) {
    const QList<QByteArray> parts = runChild({dbFile, xlsx, QString::number(rows)});
    Run r;
    if (parts.size() == 3) {
        r.peakKb = parts.at(0).toLong();
        r.rows = parts.at(1).toLongLong();
        r.seconds = parts.at(2).toDouble();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QStringLiteral("--child"))
        return child(args.at(2), args.at(3), args.at(4).toInt());

    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("bench.db"));
    createDatabase(dbFile, kLarge);
    const Run small = childRun(dbFile, dir.filePath(QStringLiteral("1k.xlsx")), kSmall);
    const Run large = childRun(dbFile, dir.filePath(QStringLiteral("1m.xlsx")), kLarge);
    if (small.peakKb <= 0 || large.peakKb <= 0 || large.seconds <= 0) {
        std::fprintf(stderr, "bench_export_xlsx: a child run failed\n");
        return 1;
    }
    std::printf("ratio export_xlsx_1m_mem_vs_1k %.3f\n",
                double(large.peakKb) / double(small.peakKb));
    std::printf("figure export_xlsx_rows_per_s %.0f rows/s\n", double(large.rows) / large.seconds);
    return 0;
}
