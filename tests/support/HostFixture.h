#pragma once

#include "erp_standin/HostDatabase.h"
#include "erp_standin/schema/SqliteHostFunctions.h"
#include "tests/support/EngineDatabase.h"
#include "tests/support/Rows.h"
#include "tests/support/TempDir.h"

#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlError.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>
#include <QVariant>
#include <memory>

using norva::erp_standin::HostDatabase;

// A seeded host database as the host program opens it, on one engine: a fresh copy of the
// seeded template (an SQLite file, or a database on the PostgreSQL test server) opened by the
// host's own HostDatabase. Statements given to it are Oracle's, as the module writes them, and
// run translated on the host's connection, so one test reads the same on every engine.
struct HostFixture {
    // The host schema with the demo company the host program seeds on first use (the country's
    // municipalities, real postal codes, delivery locations, the logo).
    static const norva::testsupport::DatabaseTemplate& demoHost();

    explicit HostFixture(
        norva::testsupport::TestEngine engine = norva::testsupport::TestEngine::SQLite)
        : engine(engine)
        , server(std::make_unique<norva::testsupport::EngineDatabase>(engine, &demoHost())) {
        db = std::make_unique<HostDatabase>(server->location());
        db->prepare(QString());
        // Made once, before any statement runs: an SQLite connection registers its functions
        // when made, which the engine refuses while a statement is active.
        native = norva::platform::db::ConnectionFactory::create(db->connection());
    }
    ~HostFixture() {
        if (engine == norva::testsupport::TestEngine::SQLite)
            norva::erp_standin::SqliteHostFunctions::setClockOffsetSeconds(0);
        native.reset();
        db.reset();
    }
    HostFixture(const HostFixture&) = delete;
    HostFixture& operator=(const HostFixture&) = delete;

    bool sqlite() const { return engine == norva::testsupport::TestEngine::SQLite; }

    // The first column of the first row of an Oracle statement; "<erro: ...>" when it fails.
    QVariant scalar(const QString& oracleSql, const QVariantList& params = {}) const {
        try {
            norva::platform::db::Query q;
            q.setDatabaseName(db->alias());
            q.setSqlText(oracleSql);
            for (int i = 0; i < params.size() && i < q.paramCount(); ++i)
                q.param(i).setValue(params.at(i));
            q.open();
            if (q.eof())
                return QStringLiteral("<erro: sem linhas>");
            return q.fieldValue(0);
        } catch (const std::exception& e) {
            return QStringLiteral("<erro: %1>").arg(QString::fromUtf8(e.what()));
        }
    }
    // Every row of an Oracle statement, as rowsText() writes them.
    QString rows(const QString& oracleSql) const {
        try {
            norva::platform::db::Query q;
            q.setDatabaseName(db->alias());
            q.setSqlText(oracleSql);
            q.open();
            norva::testsupport::Rows out;
            for (; !q.eof(); q.next()) {
                std::vector<QVariant>& row = out.emplace_back();
                for (int c = 0; c < q.fieldCount(); ++c)
                    row.push_back(q.fieldValue(c));
            }
            return norva::testsupport::rowsText(out);
        } catch (const std::exception& e) {
            return QStringLiteral("<erro: %1>").arg(QString::fromUtf8(e.what()));
        }
    }
    // Runs an Oracle statement; false when it fails.
    bool exec(const QString& oracleSql, const QVariantList& params = {}) const {
        try {
            db->exec(oracleSql, params);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // The engine's own SQL on the host's connection, untranslated (transaction control, table
    // definitions, what only one engine has); false when it fails.
    bool execNative(const QString& sql) const {
        try {
            native->execute({sql, {}, {}});
            return true;
        } catch (const std::exception& e) {
            lastError = QString::fromUtf8(e.what());
            return false;
        }
    }
    // The first column of the first row of the engine's own SQL on the host's connection.
    QVariant scalarNative(const QString& sql) const {
        try {
            const norva::testsupport::Rows rows = norva::testsupport::fetchAll(*native, sql);
            if (rows.empty())
                return QStringLiteral("<erro: sem linhas>");
            return rows.front().empty() ? QVariant() : rows.front().front();
        } catch (const std::exception& e) {
            return QStringLiteral("<erro: %1>").arg(QString::fromUtf8(e.what()));
        }
    }
    // The last value the host's sequence of delivery locations gave (the next one is this + 1).
    int lastLocationKey() const {
        return (sqlite() ? scalarNative(QStringLiteral(
                               "SELECT LAST_VALUE FROM HOST_SEQUENCE WHERE SEQUENCE_NAME = "
                               "'NORVA_MAT.SQ_LOCAL_ENTREGA'"))
                         : scalarNative(QStringLiteral(
                               "SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 "
                               "END FROM norva_mat.sq_local_entrega")))
            .toInt();
    }
    // Takes the host's sequence of delivery locations away.
    bool dropLocationSequence() const {
        return execNative(sqlite() ? QStringLiteral("DELETE FROM HOST_SEQUENCE")
                                   : QStringLiteral("DROP SEQUENCE norva_mat.sq_local_entrega"));
    }
    // A table definition written with Oracle's type names, on the host's connection.
    bool createTable(const QString& oracleDdl) const { return execNative(server->ddl(oracleDdl)); }

    // Moves the server clock (SYSDATE) `seconds` away from the workstation's: SQLite's host
    // functions take an offset; PostgreSQL's session time zone moves its local time (whole
    // minutes).
    void moveServerClock(qint64 seconds) const {
        if (sqlite()) {
            norva::erp_standin::SqliteHostFunctions::setClockOffsetSeconds(seconds);
            return;
        }
        const qint64 zone =
            QDateTime::currentDateTime().offsetFromUtc() + seconds; // east of UTC, in seconds
        const qint64 minutes = (zone < 0 ? -zone : zone) / 60;
        execNative(QStringLiteral("SET TIME ZONE INTERVAL '%1%2:%3' HOUR TO MINUTE")
                       .arg(zone < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                       .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                       .arg(minutes % 60, 2, 10, QLatin1Char('0')));
    }

    // What a statement that may only read must leave as it found: the session's user, company
    // and rights and the inconsistency rows, read on the session's connection; the rights table,
    // the sequence of delivery locations and (PostgreSQL) the role secret, read on a second one.
    QString stateWitness() const {
        QStringList out{
            scalar(QStringLiteral("SELECT NORVA.PKG_NORVA.GET_USUARIO FROM DUAL")).toString(),
            scalar(QStringLiteral("SELECT NORVA.PKG_NORVA.GET_EMPRESA FROM DUAL")).toString(),
            rows(QStringLiteral("SELECT NVL(NORVA.PKG_NORVA.GET_NO_INSERT, 0), "
                                "NVL(NORVA.PKG_NORVA.GET_NO_UPDATE, 0), "
                                "NVL(NORVA.PKG_NORVA.GET_NO_DELETE, 0) FROM DUAL")),
            rows(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO")),
            rows(QStringLiteral("SELECT COUNT(*) FROM NORVA_FIS.INCONSISTENCIA_PENDENTE"))};
        const QString name = QStringLiteral("norva_state_witness");
        {
            QSqlDatabase other = server->openAnother(name);
            const QStringList shared =
                sqlite()
                    ? QStringList{QStringLiteral("SELECT * FROM HOST_SEQUENCE ORDER BY 1"),
                                  QStringLiteral("SELECT * FROM \"NORVA.USUARIO_DIREITO\" "
                                                 "ORDER BY 1")}
                    : QStringList{QStringLiteral("SELECT last_value, is_called FROM "
                                                 "norva_mat.sq_local_entrega"),
                                  QStringLiteral("SELECT * FROM norva.usuario_direito "
                                                 "ORDER BY 1"),
                                  QStringLiteral("SELECT * FROM norva.role_secret ORDER BY 1")};
            for (const QString& sql : shared) {
                QSqlQuery q(other);
                if (!q.exec(sql))
                    out << QStringLiteral("<erro: %1>").arg(q.lastError().text());
                while (q.next())
                    for (int c = 0; c < q.record().count(); ++c)
                        out << q.value(c).toString();
            }
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        return out.join(QLatin1Char('\n'));
    }

    norva::testsupport::TestEngine engine;
    mutable QString lastError;       // of the last engine statement that failed
    norva::testsupport::TempDir tmp; // for the files a test writes (listings, exports)
    std::unique_ptr<norva::testsupport::EngineDatabase> server;
    std::unique_ptr<HostDatabase> db;
    std::unique_ptr<norva::platform::db::Connection> native; // engine SQL on the host's connection
};

// A test fixture on a seeded host database, run once per engine.
class HostEngineTest : public ::testing::TestWithParam<norva::testsupport::TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        host = std::make_unique<HostFixture>(GetParam());
    }
    bool sqlite() const { return GetParam() == norva::testsupport::TestEngine::SQLite; }
    std::unique_ptr<HostFixture> host;
};

#define NORVA_ON_EVERY_ENGINE(Fixture)                                                             \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture,                                                     \
                             ::testing::ValuesIn(norva::testsupport::testEngines()),               \
                             norva::testsupport::engineName)
