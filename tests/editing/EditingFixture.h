#pragma once

#include "TempDir.h"

#include "db/Database.h"
#include "db/HostHandle.h"
#include "db/Query.h"
#include "db/UpdateSql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// A host-owned SQLite file adopted under the alias Data_Base, with a table of places:
//   LOCAL (ID, NOME VARCHAR2(10) NOT NULL, VALOR NUMBER, CEP VARCHAR2(9), OBS CLOB, FOTO BLOB)
// holding rows 1 "Matriz", 2 "Filial", 3 "Depósito"; and a query on it with cached updates and
// an update object whose statements name the fields as :NAME and :OLD_NAME.
class EditingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        host = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                         platform::db::HostHandle::connectionName(handle()));
        host.setDatabaseName(tmp.file(QStringLiteral("host.db")));
        ASSERT_TRUE(host.open());
        exec("CREATE TABLE LOCAL (ID INTEGER PRIMARY KEY, NOME VARCHAR2(10) NOT NULL, "
             "VALOR NUMBER(12,2), CEP VARCHAR2(9), OBS CLOB, FOTO BLOB)");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR, CEP) VALUES (1, 'Matriz', 10.5, '01001-000')");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR, CEP, OBS) VALUES (2, 'Filial', 3, NULL, 'nota')");
        exec("INSERT INTO LOCAL (ID, NOME, VALOR) VALUES (3, 'Depósito', NULL)");
        db.setAliasName(QStringLiteral("Data_Base"));
        db.adoptHandle(handle());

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
        const QString name = host.connectionName();
        host.close();
        host = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    quintptr handle() const { return quintptr(this); }
    void exec(const char* sql) {
        QSqlQuery s(host);
        ASSERT_TRUE(s.exec(QString::fromUtf8(sql))) << sql;
    }
    QVariant scalar(const QString& sql) const {
        QSqlQuery s(host);
        if (!s.exec(sql) || !s.next())
            return QStringLiteral("<erro>");
        return s.value(0);
    }
    // The table's rows as "id:name" in key order.
    QString stored() const {
        QSqlQuery s(host);
        s.exec(QStringLiteral("SELECT ID, NOME FROM LOCAL ORDER BY ID"));
        QStringList out;
        while (s.next())
            out << s.value(0).toString() + QLatin1Char(':') + s.value(1).toString();
        return out.join(QLatin1Char(' '));
    }
    // The query's rows the same way (all of them read first).
    QString buffered() {
        q.fetchMore(1 << 20);
        QStringList out;
        for (int r = 0; r < q.fetchedRowCount(); ++r)
            out << platform::db::Field::textOf(q.valueAt(r, 0)) + QLatin1Char(':') +
                       platform::db::Field::textOf(q.valueAt(r, 1));
        return out.join(QLatin1Char(' '));
    }
    platform::db::Field& f(const char* name) { return q.fieldByName(QLatin1String(name)); }

    testsupport::TempDir tmp;
    QSqlDatabase host;
    platform::db::Database db;
    platform::db::UpdateSql update;
    platform::db::Query q;
};
