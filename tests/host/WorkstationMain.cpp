// One workstation of the tests on several workstations, as a process of its own: the host's
// session on the database named by NORVA_WORKSTATION_DB, told when to go on by a line on its
// standard input.
//   sync <language> <company>   writes the session rows, prints "pronto", waits, then reads them
//                               as DBSync does and prints the text (lines joined with '|').
//   inconsistencias <company>   leaves an inconsistency of its own (pending and listed), prints
//                               "pronto", waits, then prints how many it still lists.
#include "erp_standin/HostDatabase.h"

#include "data/TDataModule_Library.h"
#include "platform/dataset/Query.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <exception>

using norva::erp_standin::HostDatabase;

namespace {

void waitForGo(QTextStream& out, QTextStream& in) {
    out << "pronto" << Qt::endl;
    in.readLine();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream in(stdin);
    try {
        HostDatabase db(qEnvironmentVariable("NORVA_WORKSTATION_DB"));
        if (args.value(1) == QLatin1String("sync")) {
            db.writeSessionRows(args.value(2).toInt(), args.value(3).toInt());
            waitForGo(out, in);
            norva::data::TDataModule_Library module;
            module.Database1->adoptHandle(db.handle());
            out << module.CarregaParametrosSessao().replace(QLatin1String("\r\n"),
                                                            QLatin1String("|"))
                << Qt::endl;
            module.Database1->releaseHandle();
        } else if (args.value(1) == QLatin1String("inconsistencias")) {
            const int company = args.value(2).toInt();
            db.exec(QStringLiteral("insert into norva_fis.inconsistencia_pendente "
                                   "(codigo_empresa, chave, especie, documento, descricao_erro) "
                                   "values (:empresa, :chave, 'NFE', '1', 'da outra estação')"),
                    {company, company});
            db.exec(QStringLiteral(
                "BEGIN NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
            waitForGo(out, in);
            norva::platform::db::Query q;
            q.setDatabaseName(db.alias());
            q.setSql(
                {QStringLiteral("select count(*) from norva_fis.inconsistencia_contabilizacao")});
            q.open();
            out << q.fieldValue(0).toInt() << Qt::endl;
        } else {
            std::fprintf(stderr, "uso: sync <idioma> <empresa> | inconsistencias <empresa>\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "estação: %s\n", e.what());
        return 1;
    }
    return 0;
}
