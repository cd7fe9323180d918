#include "erp_standin/schema/HostSchema.h"

#include "erp_standin/schema/HostSchemaDdl.h"
#include "erp_standin/schema/SqliteHostFunctions.h"

#include "platform/db/Connection.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>
#include <unistd.h>

namespace norva::erp_standin {

namespace {

using platform::db::SqlError;

int autoEntry(sqlite3* db, const char** /*error*/, const sqlite3_api_routines* /*api*/) {
    // The functions set up the session's own tables while the connection opens, before whoever
    // opens it can say how long to wait for another workstation's lock: without a wait, a
    // workstation writing at that moment made the open fail at once with "database is locked".
    // Waiting as the host's statements do; the opener sets its own wait once open.
    sqlite3_busy_timeout(db, 5000);
    return SqliteHostFunctions::registerOn(db);
}

void exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        sqlite3_free(error);
        throw SqlError(message);
    }
}

// Commits on success, rolls back when an exception leaves the scope.
class Transaction {
public:
    explicit Transaction(sqlite3* db)
        : m_db(db) {
        exec(db, "BEGIN IMMEDIATE");
    }
    ~Transaction() {
        if (!m_done)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        exec(m_db, "COMMIT");
        m_done = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    sqlite3* m_db;
    bool m_done = false;
};

} // namespace

int HostSchema::latestVersion() {
    return HostSchemaDdl::sqliteLatest;
}

void HostSchema::installSqliteFunctions() {
    // SQLite keeps the entry once however often it is registered.
    sqlite3_auto_extension(reinterpret_cast<void (*)(void)>(&autoEntry));
}

void HostSchema::registerSqliteFunctions(sqlite3* db) {
    const int rc = SqliteHostFunctions::registerOn(db);
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("Não foi possível registrar as funções do banco: %1")
                           .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

namespace {

// What the host's schema is on one engine: its scripts, and the few statements around them that
// are written differently on each.
struct EngineSchema {
    const char* engine;
    const char* (*script)(int version);
    // 1 when the version table exists, else 0.
    const char* versionTableExists;
    const char* currentVersion;
    // %1 the version.
    const char* setVersion;
    // Run first in the creating transaction, so that workstations creating the schema at the
    // same time wait for each other; empty where beginning the transaction already does.
    const char* serialise;
    // The server keeps the role's password (as a hash, see NORVA.DEFINE_ROLE_PASSWORD); else
    // the host's functions keep it in the process.
    bool rolePasswordOnServer;
};

constexpr EngineSchema kEngines[] = {
    {"sqlite", &HostSchemaDdl::sqlite,
     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'HOST_SCHEMA_VERSION'",
     "SELECT MAX(VERSION) FROM HOST_SCHEMA_VERSION", "UPDATE HOST_SCHEMA_VERSION SET VERSION = %1",
     "", false},
    {"postgresql", &HostSchemaDdl::postgresql,
     "SELECT count(to_regclass('norva.host_schema_version'))",
     "SELECT MAX(version) FROM norva.host_schema_version",
     "UPDATE norva.host_schema_version SET version = %1", "SELECT pg_advisory_xact_lock(727001)",
     true},
};

const EngineSchema& schemaOf(const platform::db::Connection& c) {
    for (const EngineSchema& e : kEngines)
        if (c.dialect().engine == QLatin1String(e.engine))
            return e;
    throw SqlError(QStringLiteral("O esquema do host não existe para o banco de dados \"%1\".")
                       .arg(c.dialect().engine));
}

QVariant firstValue(platform::db::Connection& c, const char* sql) {
    const auto cursor = c.cursor({QString::fromUtf8(sql), {}, {}});
    QVector<QVariant> row;
    return cursor->fetch(row) && !row.isEmpty() ? row.at(0) : QVariant();
}

int versionOf(platform::db::Connection& c, const EngineSchema& schema) {
    if (firstValue(c, schema.versionTableExists).toInt() == 0)
        return 0;
    return firstValue(c, schema.currentVersion).toInt();
}

} // namespace

void HostSchema::ensure(platform::db::Connection& c) {
    const EngineSchema& schema = schemaOf(c);
    if (versionOf(c, schema) == latestVersion())
        return;
    c.begin();
    try {
        if (*schema.serialise)
            firstValue(c, schema.serialise);
        const int current = versionOf(c, schema);
        if (current > latestVersion())
            throw SqlError(QStringLiteral("O banco de dados tem o esquema versão %1, mais novo "
                                          "que o deste programa (%2).")
                               .arg(current)
                               .arg(latestVersion()));
        for (int v = current + 1; v <= latestVersion(); ++v) {
            c.runScript(QString::fromUtf8(schema.script(v)));
            c.execute({QString::fromUtf8(schema.setVersion).arg(v), {}, {}});
        }
        c.commit();
    } catch (...) {
        try {
            c.rollback();
        } catch (const SqlError&) {
            // The first error is the one to tell; a connection that failed may refuse this too.
        }
        throw;
    }
}

void HostSchema::ensure(const QSqlDatabase& db) {
    // A connection opened before the functions were installed for every new one gets them here.
    if (sqlite3* handle = handleOf(db))
        registerSqliteFunctions(handle);
    if (!db.isOpen())
        throw SqlError(QStringLiteral("O esquema do host só é criado em conexões abertas."));
    ensure(*platform::db::ConnectionFactory::create(db));
}

int HostSchema::version(platform::db::Connection& c) {
    return versionOf(c, schemaOf(c));
}

int HostSchema::version(const QSqlDatabase& db) {
    return version(*platform::db::ConnectionFactory::create(db));
}

bool HostSchema::keepsRolePasswordOnServer(const platform::db::Connection& c) {
    return schemaOf(c).rolePasswordOnServer;
}

sqlite3* HostSchema::handleOf(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString HostSchema::demoDataSql() {
    return QString::fromUtf8(R"SQL(
INSERT INTO "NORVA_FIS.EMPRESA" (CODIGO_EMPRESA, RAZAO_SOCIAL)
VALUES (1, 'Norva Comércio e Indústria Ltda'), (2, 'Norva Distribuição S.A.');
INSERT INTO "NORVA_FIN.CIDADE" (CODIGO, DESCRICAO, UF, ID_CIDADE) VALUES
    (3550308, 'São Paulo', 'SP', 3550308),
    (3304557, 'Rio de Janeiro', 'RJ', 3304557),
    (3106200, 'Belo Horizonte', 'MG', 3106200),
    (4106902, 'Curitiba', 'PR', 4106902),
    (4314902, 'Porto Alegre', 'RS', 4314902),
    (3509502, 'Campinas', 'SP', 3509502),
    (3547304, 'Santa Bárbara d''Oeste', 'SP', 3547304),
    (2927408, 'Salvador', 'BA', 2927408),
    (5300108, 'Brasília', 'DF', 5300108),
    (2304400, 'Fortaleza', 'CE', 2304400);
INSERT INTO "NORVA_FIN.CEP" (CEP, LOGRADOURO, CODIGO_CIDADE) VALUES
    ('01001-000', 'Praça da Sé', 3550308),
    ('01310-100', 'Avenida Paulista', 3550308),
    ('20040-002', 'Rua da Quitanda', 3304557),
    ('30130-000', 'Avenida Afonso Pena', 3106200),
    ('80010-000', 'Rua XV de Novembro', 4106902),
    ('90010-000', 'Rua dos Andradas', 4314902),
    ('13010-000', 'Rua Barão de Jaguara', 3509502),
    ('40020-000', 'Avenida Sete de Setembro', 2927408);
INSERT INTO "NORVA.USUARIO_DIREITO" (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)
VALUES ('DEMO', 0, 0, 0);
INSERT INTO "NORVA_MAT.LOCAL_ENTREGA" (SEQUENCIAL_LOCAL_ENTREGA, DESCRICAO_LOCAL, ENDERECO,
    BAIRRO, CEP, CODIGO_CIDADE, MENSAGEM, LOCAL_DEFAULT, CGC, INSCRICAO_ESTADUAL) VALUES
    (1, 'Matriz', 'Avenida Paulista, 1000', 'Bela Vista', '01310-100', 3550308, NULL, 1,
     '11.222.333/0001-81', '110.042.490.114'),
    (2, 'Depósito Rio', 'Rua da Quitanda, 50', 'Centro', '20040-002', 3304557,
     'Receber das 8h às 17h.', 0, NULL, NULL);
UPDATE HOST_SEQUENCE SET LAST_VALUE = 2 WHERE SEQUENCE_NAME = 'NORVA_MAT.SQ_LOCAL_ENTREGA';
)SQL");
}

void HostSchema::seedDemoData(sqlite3* db) {
    Transaction tx(db);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM \"NORVA_FIS.EMPRESA\"", -1, &stmt, nullptr) !=
        SQLITE_OK)
        throw SqlError(QString::fromUtf8(sqlite3_errmsg(db)));
    const bool empty = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0;
    sqlite3_finalize(stmt);
    if (!empty)
        return;
    exec(db, demoDataSql().toUtf8().constData());
    tx.commit();
}

void HostSchema::setRolePassword(const QString& role, const QString& password) {
    SqliteHostFunctions::setRolePassword(role, password);
}

void HostSchema::loadRolePasswordFromEnvironment() {
    const QString password = qEnvironmentVariable("NORVA_ROLE_PASSWORD");
    if (!password.isEmpty())
        setRolePassword(QStringLiteral("NORVA_USER"), password);
}

bool HostSchema::loadRolePasswordFromSettings(const QString& iniPath) {
    QFile file(iniPath);
    if (!file.exists())
        return false;
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    if (file.permissions() & others || QFileInfo(file).ownerId() != ::getuid())
        return false;
    const QSettings settings(iniPath, QSettings::IniFormat);
    const QString password = settings.value(QStringLiteral("database/role_password")).toString();
    if (password.isEmpty())
        return false;
    setRolePassword(QStringLiteral("NORVA_USER"), password);
    return true;
}

void HostSchema::setServerClockOffset(qint64 seconds) {
    SqliteHostFunctions::setClockOffsetSeconds(seconds);
}

} // namespace norva::erp_standin
