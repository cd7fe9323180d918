#pragma once

#include "tests/support/EngineDatabase.h"

#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/UpdateSql.h"

#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// A host-owned database on each engine, adopted under the alias Data_Base, with a table of
// places:
//   LOCAL (ID, NOME VARCHAR2(10) NOT NULL, VALOR NUMBER, CEP VARCHAR2(9), OBS CLOB, FOTO BLOB)
// holding rows 1 "Matriz", 2 "Filial", 3 "Depósito"; and a query on it with cached updates and
// an update object whose statements name the fields as :NAME and :OLD_NAME.
class EditingFixture : public ::testing::TestWithParam<norva::testsupport::TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<norva::testsupport::EngineDatabase>(GetParam());
        exec("CREATE TABLE LOCAL (ID INTEGER PRIMARY KEY, NOME VARCHAR2(10) NOT NULL, "
             "VALOR NUMBER(12,2), CEP VARCHAR2(9), OBS CLOB, FOTO BLOB)");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR, CEP) VALUES (1, 'Matriz', 10.5, '01001-000')");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR, CEP, OBS) VALUES (2, 'Filial', 3, NULL, 'nota')");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR) VALUES (3, 'Depósito', NULL)");
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(host->handle());

        update.setInsertSql({QStringLiteral("INSERT INTO LOCAL (ID, NOME, VALOR, CEP, OBS, FOTO)"),
                             QStringLiteral("VALUES (:ID, :NOME, :VALOR, :CEP, :OBS, :FOTO)")});
        update.setModifySql({QStringLiteral("UPDATE LOCAL SET ID = :ID, NOME = :NOME, VALOR = "
                                            ":VALOR, CEP = :CEP, OBS = :OBS, FOTO = :FOTO"),
                             QStringLiteral(" WHERE ID = :OLD_ID")});
        update.setDeleteSql({QStringLiteral("DELETE FROM LOCAL WHERE ID = :OLD_ID")});
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({QStringLiteral("SELECT * FROM LOCAL ORDER BY ID")});
        q.setCachedUpdates(true);
        q.setUpdateObject(&update);
    }
    void TearDown() override {
        q.close();
        db.releaseHandle();
        host.reset();
    }
    bool sqlite() const { return GetParam() == norva::testsupport::TestEngine::SQLite; }
    // Engine SQL, with Oracle's type names in table definitions.
    void exec(const char* sql) { host->exec(host->ddl(QString::fromUtf8(sql))); }
    QVariant scalar(const QString& sql) const { return host->scalar(sql); }
    // A blob column as upper-case hex, in the engine's SQL.
    QString hexOf(const char* column) const {
        return sqlite() ? QStringLiteral("hex(%1)").arg(QLatin1String(column))
                        : QStringLiteral("upper(encode(%1, 'hex'))").arg(QLatin1String(column));
    }
    // The table's rows as "id:name" in key order.
    QString stored() const {
        return host->rows(QStringLiteral("SELECT ID, NOME FROM LOCAL ORDER BY ID"));
    }
    // The query's rows the same way (all of them read first).
    QString buffered() {
        q.fetchMore(1 << 20);
        norva::testsupport::Rows out;
        for (int r = 0; r < q.fetchedRowCount(); ++r)
            out.push_back({q.valueAt(r, 0), q.valueAt(r, 1)});
        return norva::testsupport::rowsText(out);
    }
    norva::platform::db::Field& f(const char* name) { return q.fieldByName(QLatin1String(name)); }

    std::unique_ptr<norva::testsupport::EngineDatabase> host;
    norva::platform::db::Database db;
    norva::platform::db::UpdateSql update;
    norva::platform::db::Query q;
};

#define NORVA_EDITING_ON_EVERY_ENGINE(Fixture)                                                     \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture,                                                     \
                             ::testing::ValuesIn(norva::testsupport::testEngines()),               \
                             norva::testsupport::engineName)
