// The crash test's helper: opens the host database as the host does and saves delivery locations
// in a loop through the module's own save path (a detail screen on the detail-screen base over
// a list screen, Grava), reporting each save after Grava returned. Its parent kills it.
//   durability_crash_child <database> <entre|durante|checkpoint> <pages per message>
// <database> is an SQLite file or a PostgreSQL URL (password from libpq's environment).
#include "tests/durability/CrashProtocol.h"
#include "tests/durability/LocationScreens.h"

#include "data/TDataModule_Library.h"
#include "hostapp/HostDatabase.h"
#include "platform/db/Database.h"
#include "platform/ui/Application.h"

#include <QApplication>
#include <QSqlQuery>
#include <cstdio>
#include <thread>

using namespace norva::durabilitytest;

namespace {

QString pragma(const QSqlDatabase& db, const char* name) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) && q.next()
               ? q.value(0).toString()
               : QStringLiteral("?");
}

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("uso: durability_crash_child <banco> <entre|durante|checkpoint> <paginas>\n",
                   stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString moment = QString::fromLocal8Bit(argv[2]);
    const int pages = QString::fromLocal8Bit(argv[3]).toInt();
    norva::platform::ui::Application::init();
    try {
        HostDatabase host(QString::fromLocal8Bit(argv[1]));
        host.prepare(QString());
        const QSqlDatabase db = host.connection();
        if (moment == QLatin1String("checkpoint")) {
            // Every commit moves the log into the database file: kills land inside checkpoints.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint=1"));
        }
        norva::data::TDataModule_Library dm;
        dm.Database1->adoptHandle(host.handle());
        auto* lista = norva::platform::ui::createForm<TF_ListaLocais>();
        lista->show();
        TF_DetalheLocal* detalhe = lista->F_DetalheLocal;
        // A second statement in every save's transaction: a save is whole only with both.
        detalhe->OnCommit = [lista](bool) {
            norva::platform::db::Query q;
            q.setDatabaseName(QStringLiteral("Data_Base"));
            q.setSqlText(QStringLiteral("INSERT INTO GRAVACAO_TESTE (SEQUENCIAL) VALUES (:1)"));
            q.param(0).setValue(
                lista->MainTable->fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).value());
            q.execSql();
        };
        say(QStringLiteral("%1 %2 %3")
                .arg(QLatin1String(crash::kReady), pragma(db, "synchronous"),
                     pragma(db, "journal_mode")));
        for (;;) {
            detalhe->MainTable = lista->MainTable;
            detalhe->Novo();
            norva::platform::db::Query& row = *lista->MainTable;
            const qint64 key = qint64(
                row.fieldByName(QStringLiteral("SEQUENCIAL_LOCAL_ENTREGA")).value().toDouble());
            row.fieldByName(QStringLiteral("DESCRICAO_LOCAL")).setValue(crash::descricao(key));
            row.fieldByName(QStringLiteral("ENDERECO")).setValue(crash::endereco(key));
            row.fieldByName(QStringLiteral("BAIRRO")).setValue(crash::bairro(key));
            row.fieldByName(QStringLiteral("MENSAGEM")).setValue(crash::mensagem(key, pages));
            detalhe->Grava();
            say(QStringLiteral("%1 %2").arg(QLatin1String(crash::kSaved)).arg(key));
            if (moment == QLatin1String("entre")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            } else if (moment == QLatin1String("checkpoint")) {
                QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falha: %s\n", e.what());
        return 1;
    }
}
