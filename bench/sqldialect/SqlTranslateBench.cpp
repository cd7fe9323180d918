// Translating a statement runs on every open: it must cost well under what the engine spends
// preparing the translated statement. Prints "ratio translate_vs_prepare <translate/prepare>".
#include "erp_standin/schema/HostSchema.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTranslator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>

#include <cstdio>
#include <sqlite3.h>

namespace {

// The module's statements as they reach the database layer.
const char* const kStatements[] = {
    "select * from norva.norva_session where name like '*BDE*%' order by n_value",
    "delete norva.norva_session where name like '*BDE*%'",
    "SELECT SYSDATE \"Data\" FROM DUAL",
    "SELECT NORVA_MAT.SQ_LOCAL_ENTREGA.NEXTVAL SEQUENCIAL FROM DUAL",
    "select NORVA.PKG_NORVA.Get_Empresa EMPRESA from dual",
    "select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa",
    "SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = NORVA.PKG_NORVA.GET_EMPRESA",
    "SELECT validar_cnpj_cpf FROM NORVA.CONFIG_NORVA",
    "SELECT Descricao FROM NORVA_FIN.CIDADE WHERE Codigo = :1",
    "select norva.pkg_erro.mensagem_erro(:1) mensagem from dual",
    "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
    "norva_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie",
    "SELECT NVL(norva.pkg_norva.get_NO_INSERT,0) NO_INSERT, NVL(norva.pkg_norva.get_NO_UPDATE,0) "
    "NO_UPDATE, NVL(norva.pkg_norva.get_NO_DELETE,0) NO_DELETE from DUAL",
    "SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA",
    "SELECT * FROM (SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA\n) X\n/* Clausula ORDER BY */\nORDER "
    "BY \"CIDADE\" ASC /* ORDER ASC */",
    "SELECT * FROM ( SELECT * FROM NORVA_MAT.V_LOCAL_ENTREGA) X where ( \"CIDADE\" like '%Paulo%' "
    ")/* Clausula ORDER BY */ order by \"DESCRICAO_LOCAL\" desc",
    "SELECT * FROM (\nSelect codigo \"Código\", descricao \"Cidade\", uf \" UF \" From "
    "Norva_Fin.Cidade\n)\n/* Clausula WHERE */\nWHERE Upper(\"Cidade\") LIKE '%SãO%' \n/* "
    "Clausula ORDER BY */\nORDER BY \"Código\"",
    "SELECT * FROM (\nSELECT /*PRG#1719*/ CEP.CEP \"CEP\", CEP.LOGRADOURO \"Logradouro\", "
    "C.DESCRICAO \"Cidade\", C.UF \"Estado\" FROM NORVA_FIN.CEP, NORVA_FIN.CIDADE C WHERE "
    "CEP.CODIGO_CIDADE = C.ID_CIDADE\n)\n/* Clausula WHERE */\n/* Clausula ORDER BY */",
    "SELECT * FROM NORVA_MAT.Local_Entrega\nWHERE Local_Default=1 AND SEQUENCIAL_LOCAL_ENTREGA <> "
    ":sequencial",
    "select uf  \n  from norva_fin.cidade \n where id_cidade  = :codigo_cidade",
    "select ci.uf  \n  from norva_fin.cep cep \n      ,norva_fin.cidade ci \n where "
    "cep.codigo_cidade = ci.id_cidade \n   and cep.cep  = :codigo_cep  ",
    "UPDATE NORVA_MAT.LOCAL_ENTREGA\nSET LOCAL_DEFAULT=0 WHERE SEQUENCIAL_LOCAL_ENTREGA=:local",
    "insert into NORVA_MAT.LOCAL_ENTREGA (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, ENDERECO, "
    "BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, LOCAL_DEFAULT, CGC, INSCRICAO_ESTADUAL) values "
    "(:SEQUENCIAL_LOCAL_ENTREGA, :DESCRICAO_LOCAL, :ENDERECO, :BAIRRO, :CEP, :CODIGO_CIDADE, "
    ":MENSAGEM, :LOCAL_DEFAULT, :CGC, :INSCRICAO_ESTADUAL)",
    "delete from NORVA_MAT.LOCAL_ENTREGA where SEQUENCIAL_LOCAL_ENTREGA = "
    ":OLD_SEQUENCIAL_LOCAL_ENTREGA",
    "UPDATE DUAL SET DUMMY = DUMMY",
    "BEGIN  NORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
    "NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    norva::erp_standin::HostSchema::installSqliteFunctions();
    QSqlDatabase memory =
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("translate"));
    memory.setDatabaseName(QStringLiteral(":memory:"));
    if (!memory.open())
        return 1;
    norva::erp_standin::HostSchema::ensure(memory);
    sqlite3* db = norva::erp_standin::HostSchema::handleOf(memory);

    QStringList oracle;
    QList<QByteArray> translated;
    for (const char* s : kStatements) {
        const QString sql = QString::fromUtf8(s);
        oracle << sql;
        for (const auto& st :
             norva::platform::db::translate(sql, norva::platform::db::parseParamNames(sql),
                                            norva::platform::db::sqliteDialect())
                 .statements)
            translated << st.sql.toUtf8();
    }

    const int rounds = 2000;
    qint64 sink = 0;
    QElapsedTimer timer;
    // Best of three runs each, side by side, so a busy machine hurts both alike.
    qint64 translateNs = -1;
    qint64 prepareNs = -1;
    for (int run = 0; run < 3; ++run) {
        timer.start();
        for (int r = 0; r < rounds; ++r) {
            for (const QString& sql : oracle) {
                const QStringList names = norva::platform::db::parseParamNames(sql);
                sink +=
                    norva::platform::db::translate(sql, names, norva::platform::db::sqliteDialect())
                        .statements.size();
            }
        }
        const qint64 t = timer.nsecsElapsed();
        translateNs = translateNs < 0 ? t : qMin(translateNs, t);

        timer.start();
        for (int r = 0; r < rounds; ++r) {
            for (const QByteArray& sql : translated) {
                sqlite3_stmt* stmt = nullptr;
                if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) !=
                    SQLITE_OK) {
                    std::fprintf(stderr, "prepare failed: %s\n%s\n", sqlite3_errmsg(db),
                                 sql.constData());
                    return 1;
                }
                sink += sqlite3_bind_parameter_count(stmt);
                sqlite3_finalize(stmt);
            }
        }
        const qint64 p = timer.nsecsElapsed();
        prepareNs = prepareNs < 0 ? p : qMin(prepareNs, p);
    }
    std::printf("ratio translate_vs_prepare %.3f\n", double(translateNs) / double(prepareNs));
    std::printf("figure translate_statement %.2f us\n",
                double(translateNs) / 1000.0 / double(rounds) / double(oracle.size()));
    return sink > 0 ? 0 : 1;
}
