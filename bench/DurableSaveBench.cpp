// What a durable save costs: one location saved in its own transaction on the host's embedded
// database, with the host's synchronous=FULL against synchronous=NORMAL, both in WAL mode. The
// file lives beside the program, on a real disk (a tmpfs would make every sync free).
#include "bench/BenchTimer.h"

#include "erp_standin/HostDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using norva::erp_standin::HostDatabase;

namespace {

constexpr int kSaves = 40;
constexpr int kRuns = 5;

// Seconds per save, median of the runs.
double secondsPerSave(HostDatabase& db, const char* synchronous, qint64& key) {
    QSqlQuery(db.connection()).exec(QStringLiteral("PRAGMA synchronous=%1").arg(synchronous));
    return medianSeconds(kRuns,
                         [&] {
                             for (int i = 0; i < kSaves; ++i) {
                                 ++key;
                                 db.connection().transaction();
                                 db.exec(QStringLiteral(
                                             "INSERT INTO NORVA_MAT.LOCAL_ENTREGA "
                                             "(SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, "
                                             "ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, LOCAL_DEFAULT) "
                                             "VALUES (:1, :2, :3, :4, :5, :6, 0)"),
                                         {key, QStringLiteral("Local %1").arg(key),
                                          QStringLiteral("Rua %1, 100").arg(key),
                                          QStringLiteral("Centro"), QStringLiteral("01310-100"),
                                          3550308});
                                 db.connection().commit();
                             }
                         }) /
           kSaves;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/durable-XXXXXX"));
    HostDatabase db(dir.filePath(QStringLiteral("host.db")));
    db.prepare(QString());
    // A user with every right: a session without one may do nothing.
    db.setUserRights(QStringLiteral("DEMO"), false, false, false);
    db.setSessionUser(QStringLiteral("DEMO"));
    qint64 key = 1000;
    secondsPerSave(db, "FULL", key); // warm-up
    // Alternating, so a busy neighbour weighs on both alike.
    std::vector<double> full, normal;
    for (int i = 0; i < 3; ++i) {
        full.push_back(secondsPerSave(db, "FULL", key));
        normal.push_back(secondsPerSave(db, "NORMAL", key));
    }
    const double f = median(full) * 1000.0;
    const double n = median(normal) * 1000.0;
    std::printf("figure durable_save_ms %.3f ms\n", f);
    std::printf("figure normal_save_ms %.3f ms\n", n);
    std::printf("ratio durable_save_full_vs_normal %.2f\n", f / n);
    return 0;
}
