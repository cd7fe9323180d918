// Importing delivery locations from a spreadsheet, on the host's embedded database:
//  - 100,000 lines of CSV through the module (read, every line checked by the rules of a save,
//    written in one transaction) over the bare engine inserting the same rows with the same
//    lookups (the city, the city's state, the postal code's state, the key from the sequence)
//    in one transaction, with prepared statements and the rows already in memory;
//  - the peak memory of importing 100,000 lines of XLSX over that of 1,000 lines, each size in a
//    child process of its own.
#include "bench/BenchChild.h"

#include "delivery/ImportaLocalEntrega.h"
#include "erp_standin/HostDatabase.h"
#include "framework/export/CsvExportWriter.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/import/ImportReader.h"
#include "platform/dataset/Database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

using norva::erp_standin::HostDatabase;

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000;

struct Linha {
    QString descricao, endereco, bairro, cep;
    qint64 cidade = 0;
};

QVector<Linha> linhas(const QString& seededDb, int n) {
    QVector<QPair<QString, qint64>> ceps;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("ceps"));
        db.setDatabaseName(seededDb);
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT CEP, CODIGO_CIDADE FROM \"NORVA_FIN.CEP\" ORDER BY CEP"));
        while (q.next())
            ceps.append({q.value(0).toString(), q.value(1).toLongLong()});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("ceps"));
    QVector<Linha> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        const auto& c = ceps.at(i % ceps.size());
        out.append({QStringLiteral("Local de entrega número %1").arg(i),
                    QStringLiteral("Rua %1, 100").arg(i), QStringLiteral("Centro"), c.first,
                    c.second});
    }
    return out;
}

void escreve(norva::framework::ExportWriter& w, const QVector<Linha>& rows) {
    w.writeTitles({{"A", "Local", 64, {}},
                   {"B", "Endereço", 64, {}},
                   {"C", "Bairro", 64, {}},
                   {"D", "CEP", 64, {}},
                   {"E", "Código da cidade", 64, {}},
                   {"F", "Default", 64, {}},
                   {"G", "CNPJ", 64, {}}});
    QVector<QVariant> v(7);
    for (const Linha& l : rows) {
        v[0] = l.descricao;
        v[1] = l.endereco;
        v[2] = l.bairro;
        v[3] = l.cep;
        v[4] = l.cidade;
        v[5] = QStringLiteral("Não");
        v[6] = QStringLiteral("11.444.777/0001-61");
        w.writeRow(v);
    }
    w.finish();
}

// The module's import of `file` into the database `db`; the seconds it took, or -1.
double importaPeloModulo(const QString& db, const QString& file, qint64 expected) {
    HostDatabase host(db);
    norva::platform::db::Database data;
    data.setAliasName(QStringLiteral("Data_Base"));
    data.adoptHandle(host.handle());
    QElapsedTimer t;
    t.start();
    std::unique_ptr<norva::framework::ImportReader> r = norva::framework::ImportReader::open(file);
    using norva::delivery::ImportaLocalEntrega;
    ImportaLocalEntrega imp(
        *r, norva::framework::matchImportColumns(ImportaLocalEntrega::campos(), r->titles()));
    const auto v = imp.verifica();
    const auto res = imp.importa(false, false);
    const double s = t.nsecsElapsed() / 1e9;
    data.releaseHandle();
    if (!v.recusas.isEmpty() || res.importadas != expected) {
        std::fprintf(stderr, "bench_import: %lld refused, %lld imported\n",
                     static_cast<long long>(v.recusas.lines().size()),
                     static_cast<long long>(res.importadas));
        return -1;
    }
    return s;
}

// The same rows by the engine alone: prepared statements, one transaction.
double importaPeloBanco(const QString& db, const QVector<Linha>& rows) {
    HostDatabase host(db);
    QSqlDatabase c = host.connection();
    QSqlQuery cidade(c), ufCidade(c), ufCep(c), sequencia(c), insere(c);
    cidade.prepare(QStringLiteral("SELECT DESCRICAO FROM \"NORVA_FIN.CIDADE\" WHERE CODIGO = ?"));
    ufCidade.prepare(QStringLiteral("SELECT UF FROM \"NORVA_FIN.CIDADE\" WHERE ID_CIDADE = ?"));
    ufCep.prepare(QStringLiteral("SELECT CI.UF FROM \"NORVA_FIN.CEP\" CEP, \"NORVA_FIN.CIDADE\" CI "
                                 "WHERE CEP.CODIGO_CIDADE = CI.ID_CIDADE AND CEP.CEP = ?"));
    sequencia.prepare(QStringLiteral("SELECT NEXTVAL('NORVA_MAT.SQ_LOCAL_ENTREGA')"));
    insere.prepare(QStringLiteral(
        "INSERT INTO \"NORVA_MAT.LOCAL_ENTREGA\" (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, "
        "ENDERECO, BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, LOCAL_DEFAULT, CGC, INSCRICAO_ESTADUAL) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (QSqlQuery* q : {&cidade, &ufCidade, &ufCep, &sequencia})
        q->setForwardOnly(true);
    QElapsedTimer t;
    t.start();
    c.transaction();
    const auto first = [](QSqlQuery& q) {
        if (!q.exec())
            std::fprintf(stderr, "bench_import: %s\n", qPrintable(q.lastError().text()));
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    };
    for (const Linha& l : rows) {
        cidade.bindValue(0, double(l.cidade));
        first(cidade);
        ufCidade.bindValue(0, double(l.cidade));
        const QString a = first(ufCidade).toString();
        ufCep.bindValue(0, l.cep);
        const QString b = first(ufCep).toString();
        if (a != b)
            return -1;
        const QVariant chave = first(sequencia);
        const QVariantList values{chave,      l.descricao, l.endereco,
                                  l.bairro,   l.cep,       double(l.cidade),
                                  QVariant(), 0,           QStringLiteral("11.444.777/0001-61"),
                                  QVariant()};
        for (int i = 0; i < values.size(); ++i)
            insere.bindValue(i, values.at(i));
        if (!insere.exec())
            return -1;
    }
    c.commit();
    return t.nsecsElapsed() / 1e9;
}

// A child run: imports `file` into `db`; prints "<peak kB> <seconds>".
int child(const QString& db, const QString& file, qint64 rows) {
    const double s = importaPeloModulo(db, file, rows);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %.6f\n", usage.ru_maxrss, s);
    return s > 0 ? 0 : 1;
}

QString copia(const QTemporaryDir& dir, const QString& seeded, const QString& name) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    QFile::copy(seeded, path);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QStringLiteral("--child"))
        return child(args.at(2), args.at(3), args.at(4).toLongLong());

    QTemporaryDir dir;
    const QString seeded = dir.filePath(QStringLiteral("seeded.db"));
    {
        HostDatabase host(seeded);
        host.prepare(QString());
        QSqlQuery(host.connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const QVector<Linha> grandes = linhas(seeded, kLarge);
    const QString csv = dir.filePath(QStringLiteral("100k.csv"));
    {
        norva::framework::CsvExportWriter w(csv);
        escreve(w, grandes);
    }
    std::vector<double> modulo, banco;
    for (int i = 0; i < 3; ++i) {
        modulo.push_back(
            importaPeloModulo(copia(dir, seeded, QStringLiteral("m.db")), csv, kLarge));
        banco.push_back(importaPeloBanco(copia(dir, seeded, QStringLiteral("b.db")), grandes));
    }
    std::sort(modulo.begin(), modulo.end());
    std::sort(banco.begin(), banco.end());
    if (modulo.front() <= 0 || banco.front() <= 0) {
        std::fprintf(stderr, "bench_import: a run failed\n");
        return 1;
    }
    std::printf("figure import_100k_csv_s %.3f s\n", modulo[1]);
    std::printf("figure import_100k_engine_s %.3f s\n", banco[1]);
    std::printf("ratio import_100k_vs_engine %.3f\n", modulo[1] / banco[1]);

    const QString xSmall = dir.filePath(QStringLiteral("1k.xlsx"));
    const QString xLarge = dir.filePath(QStringLiteral("100k.xlsx"));
    {
        norva::framework::XlsxExportWriter w(xSmall, QStringLiteral("Locais"));
        escreve(w, grandes.mid(0, kSmall));
    }
    {
        norva::framework::XlsxExportWriter w(xLarge, QStringLiteral("Locais"));
        escreve(w, grandes);
    }
    const QList<QByteArray> small =
        runChild({copia(dir, seeded, QStringLiteral("s.db")), xSmall, QString::number(kSmall)});
    const QList<QByteArray> large =
        runChild({copia(dir, seeded, QStringLiteral("l.db")), xLarge, QString::number(kLarge)});
    if (small.size() != 2 || large.size() != 2) {
        std::fprintf(stderr, "bench_import: a child run failed\n");
        return 1;
    }
    std::printf("figure import_xlsx_100k_s %.3f s\n", large.at(1).toDouble());
    std::printf("ratio import_xlsx_100k_mem_vs_1k %.3f\n",
                large.at(0).toDouble() / small.at(0).toDouble());
    return 0;
}
