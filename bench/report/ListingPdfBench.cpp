// Peak memory of rendering a 100,000-row listing to PDF over that of a 1,000-row one, each in a
// child process of its own so that neither sees the other's heap; and pages rendered per second.
#include "bench/BenchChild.h"

#include "framework/report/TF_Listagem.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/db/HostHandle.h"
#include "platform/report/ReportLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr quintptr kHandle = 0x11571;

// The process's peak resident set, in kB.
long peakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void createDatabase(const QString& file, int rows) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
    db.setDatabaseName(file);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), "
                          "CIDADE VARCHAR2(40), CEP VARCHAR2(9), VALOR NUMBER(12,2))"));
    q.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                          "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega número ' || x, "
                          "'Cidade ' || (x % 97), printf('%05d-%03d', x % 99999, x % 999), "
                          "x * 1.25 FROM c")
               .arg(rows));
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("seed"));
}

// Renders the first `rows` rows as a grid listing; prints "<peak kB> <pages> <seconds>".
int child(const QString& dbFile, const QString& pdf, int rows) {
    openHostSqlite(dbFile, kHandle);
    norva::platform::db::Database database;
    database.setAliasName(QStringLiteral("Data_Base"));
    database.adoptHandle(kHandle);
    norva::platform::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT CODIGO, NOME, CIDADE, CEP, VALOR FROM LOCAL"),
                  QStringLiteral(" WHERE CODIGO <= :LIMITE ORDER BY CODIGO")});
    query.paramByName(QStringLiteral("LIMITE")).setAsInteger(rows);
    query.open(); // as a grid has it: open, first rows read

    norva::framework::ListingSource grid;
    grid.dataSet = &query;
    const struct {
        const char* field;
        const char* title;
        int width;
    } columns[] = {{"CODIGO", "Código", 60},
                   {"NOME", "Nome", 260},
                   {"CIDADE", "Cidade", 160},
                   {"CEP", "CEP", 80},
                   {"VALOR", "Valor", 90}};
    for (const auto& c : columns) {
        norva::framework::ListingColumn col;
        col.fieldName = QString::fromLatin1(c.field);
        col.caption = QString::fromUtf8(c.title);
        col.width = c.width;
        grid.columns.append(col);
    }
    norva::framework::TF_Listagem report;
    report.CriaRelatorio(grid);
    report.QRLabel1->setCaption(QStringLiteral("Listagem Locais de Entrega"));
    QElapsedTimer t;
    t.start();
    const int pages = report.exportToPdf(pdf);
    const double seconds = t.nsecsElapsed() / 1e9;
    std::printf("%ld %d %.6f\n", peakKb(), pages, seconds);
    return pages > 0 ? 0 : 1;
}

struct Run {
    long peakKb = -1;
    int pages = 0;
    double seconds = 0;
};

Run childRun(const QString& dbFile, const QString& pdf, int rows) {
    const QList<QByteArray> parts = runChild({dbFile, pdf, QString::number(rows)});
    Run r;
    if (parts.size() == 3) {
        r.peakKb = parts.at(0).toLong();
        r.pages = parts.at(1).toInt();
        r.seconds = parts.at(2).toDouble();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QStringLiteral("--child"))
        return child(args.at(2), args.at(3), args.at(4).toInt());

    QTemporaryDir dir;
    const QString dbFile = dir.filePath(QStringLiteral("bench.db"));
    createDatabase(dbFile, 100000);
    const Run small = childRun(dbFile, dir.filePath(QStringLiteral("1k.pdf")), 1000);
    const Run large = childRun(dbFile, dir.filePath(QStringLiteral("100k.pdf")), 100000);
    if (small.peakKb <= 0 || large.peakKb <= 0 || large.seconds <= 0) {
        std::fprintf(stderr, "bench_listing_pdf: a child run failed\n");
        return 1;
    }
    std::printf("ratio pdf_100k_mem_vs_1k %.3f\n", double(large.peakKb) / double(small.peakKb));
    std::printf("figure pdf_pages_per_s %.1f pages/s\n", large.pages / large.seconds);
    return 0;
}
