/*
 * Gives each test a database of its own and runs SQL on it, either in the engine's own form or
 * translated from Oracle's. The constructor creates or copies the database, opens a Qt connection
 * named after handle(), and wraps it in m_native, which the statement methods go through.
 * Templates are filled once and then copied, so a test pays only for the copy. Creating, renaming
 * and dropping PostgreSQL databases goes over one shared maintenance connection, which stays open
 * between tests and also holds the lock that keeps parallel programs apart.
 */
#include "tests/support/EngineDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/HostHandle.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlParams.h"
#include "platform/sql/SqlTranslator.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <QUuid>

namespace norva::testsupport {

namespace {

using platform::db::SqlError;

QString serverUrl() {
    return qEnvironmentVariable("NORVA_TEST_PG");
}

// The server's maintenance connection, opened once per test program.
QSqlDatabase admin() {
    const QString name = QStringLiteral("norva.test.admin");
    // Qt's connection registry serves as the cache: the name is registered by the first call and
    // looked up by later ones.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = platform::db::ConnectionFactory::addDatabase(serverUrl(), name);
    if (!db.open())
        throw SqlError(QStringLiteral("servidor PostgreSQL de teste inacessível: ") +
                       db.lastError().text());
    return db;
}

// Names are joined into the SQL unquoted, which works because uniqueName() and the template names
// give only lower-case letters, digits and underscores.
void adminExec(const QString& sql) {
    QSqlQuery q(admin());
    if (!q.exec(sql))
        throw SqlError(q.lastError().text() + QStringLiteral(" in ") + sql);
}

// Replaces only the path, so the host, port, credentials and options of the server's URL carry
// over.
QString urlFor(const QString& database) {
    QUrl url(serverUrl());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

// The process id separates programs running at once, the counter the calls within one: in process
// 4242 a first call with "norva_t" gives norva_t_4242_0, and the next call ends in _1 whatever its
// prefix.
QString uniqueName(const char* prefix) {
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// Changed template content gives another name, so a database filled from older content is not
// reused. The first 12 hex digits keep the name well below PostgreSQL's limit of 63 bytes.
QString templateFingerprint(const DatabaseTemplate& from) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(from.name().toUtf8());
    hash.addData(from.fingerprint());
    return QString::fromLatin1(hash.result().toHex().left(12));
}

// The template's SQLite file, made once per test program.
QString sqliteTemplate(const DatabaseTemplate& from) {
    static TempDir dir;
    static QMap<QString, QString> made;
    // Looked up by name alone, so two templates used in one program need different names.
    auto it = made.constFind(from.name());
    if (it != made.cend())
        return *it;
    const QString file = dir.file(from.name() + QStringLiteral(".db"));
    from.fill(TestEngine::SQLite, file);
    // Recorded only after fill() returns, so a fill that throws is not taken for a finished
    // template.
    made.insert(from.name(), file);
    return file;
}

// The template's database on the PostgreSQL server, made once per server and fingerprint: every
// test runs in a program of its own. Programs starting together wait for the first one under an
// advisory lock; the template is published by renaming it once complete, so a program that dies
// while filling it leaves no half-made template behind.
QString postgresTemplate(const DatabaseTemplate& from) {
    static QMap<QString, QString> made;
    auto it = made.constFind(from.name());
    if (it != made.cend())
        return *it;
    const QString n = QStringLiteral("norva_tpl_") + templateFingerprint(from);
    // The lock belongs to the server session, so it has to be taken and released on the same
    // admin() connection. The server frees it by itself if the program dies.
    adminExec(QStringLiteral("SELECT pg_advisory_lock(7347001)"));
    try {
        QSqlQuery exists(admin());
        exists.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        exists.addBindValue(n);
        // Checked under the lock: a program that had to wait finds the template the first one
        // published and skips the fill.
        if (!exists.exec() || !exists.next()) {
            const QString building = uniqueName("norva_tpl_new");
            adminExec(QStringLiteral("CREATE DATABASE ") + building);
            from.fill(TestEngine::PostgreSQL, urlFor(building));
            // The filling session may still be ending on the server.
            for (int attempt = 0;; ++attempt) {
                try {
                    adminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, n));
                    break;
                } catch (const SqlError&) {
                    // PostgreSQL refuses to rename a database that has sessions. Attempts 0 to 50
                    // leave 50 pauses of 100 ms, about 5 seconds, before the error is passed on.
                    if (attempt == 50)
                        throw;
                    QThread::msleep(100);
                }
            }
        }
    } catch (...) {
        // The session outlives this call, so without this release the other programs would wait
        // until this one ends.
        adminExec(QStringLiteral("SELECT pg_advisory_unlock(7347001)"));
        throw;
    }
    adminExec(QStringLiteral("SELECT pg_advisory_unlock(7347001)"));
    made.insert(from.name(), n);
    return n;
}

// A name that is missing gives an invalid QVariant, not an error. If keys differ only in case, the
// last in map order wins: "id" over "ID".
QVariant valueFor(const QVariantMap& params, const QString& name) {
    QVariant value;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            value = it.value();
    }
    return value;
}

} // namespace

std::vector<TestEngine> testEngines() {
    return {TestEngine::SQLite, TestEngine::PostgreSQL};
}

std::string engineName(const ::testing::TestParamInfo<TestEngine>& info) {
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

// Only the exact text "true" counts; CI=1 does not.
bool underCi() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

QString engineUnavailable(TestEngine engine) {
    if (engine == TestEngine::SQLite)
        return {};
    if (serverUrl().isEmpty())
        return QStringLiteral("PostgreSQL: nenhum servidor de teste (NORVA_TEST_PG vazio); "
                              "rode scripts/test.sh ou inicie um com scripts/pg_cluster.sh");
    try {
        // Opening the maintenance connection is the probe itself.
        admin();
    } catch (const SqlError& e) {
        return e.message();
    }
    return {};
}

EngineDatabase::EngineDatabase(TestEngine engine, const DatabaseTemplate* from)
    : m_engine(engine) {
    const QString connection = platform::db::HostHandle::connectionName(handle());
    if (engine == TestEngine::SQLite) {
        m_location = m_dir.file(QStringLiteral("host.db"));
        // Copied before the connection opens, because QFile::copy() does not overwrite an existing
        // file.
        if (from)
            QFile::copy(sqliteTemplate(*from), m_location);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        m_db.setDatabaseName(m_location);
    } else {
        m_name = uniqueName("norva_t");
        // The template is made ready while the argument is built, before CREATE DATABASE runs. The
        // server copies it only while no other session is connected to it.
        adminExec(QStringLiteral("CREATE DATABASE ") + m_name +
                  (from ? QStringLiteral(" TEMPLATE ") + postgresTemplate(*from) : QString()));
        m_location = urlFor(m_name);
        m_db = platform::db::ConnectionFactory::addDatabase(m_location, connection);
    }
    if (!m_db.open())
        throw SqlError(QStringLiteral("banco de teste não abriu: ") + m_db.lastError().text());
    m_native = platform::db::ConnectionFactory::create(m_db);
}

EngineDatabase::~EngineDatabase() {
    // Order matters: the wrapper goes before the connection it uses, and m_db is cleared before
    // removeDatabase(), which warns while a QSqlDatabase still refers to the name.
    m_native.reset();
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    if (!m_name.isEmpty()) {
        try {
            // FORCE ends sessions still connected, such as one from openAnother(), which would
            // otherwise block the drop.
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name +
                      QStringLiteral(" WITH (FORCE)"));
        } catch (const SqlError&) {
            // A database left behind goes with the throwaway server.
        }
    }
}

QString EngineDatabase::serverName() const {
    return m_engine == TestEngine::SQLite ? QStringLiteral("sqlite:") + m_location : m_location;
}

// The caller closes the connection and removes its name.
QSqlDatabase EngineDatabase::openAnother(const QString& name) const {
    QSqlDatabase db;
    if (m_engine == TestEngine::SQLite) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_location);
        // Waits up to 10 seconds for another connection's lock; options take effect only when set
        // before open().
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        db = platform::db::ConnectionFactory::addDatabase(m_location, name);
    }
    if (!db.open())
        throw SqlError(QStringLiteral("segunda conexão não abriu: ") + db.lastError().text());
    return db;
}

platform::db::Connection& EngineDatabase::native() {
    return *m_native;
}

void EngineDatabase::exec(const QString& sql) {
    try {
        native().execute({sql, {}, {}});
    } catch (const SqlError& e) {
        // Not fatal: the test continues after the failed statement.
        ADD_FAILURE() << e.what() << " in " << sql.toStdString();
    }
}

bool EngineDatabase::tryExec(const QString& sql) {
    try {
        native().execute({sql, {}, {}});
        return true;
    } catch (const SqlError&) {
        return false;
    }
}

Rows EngineDatabase::select(const QString& sql) {
    return fetchAll(native(), sql);
}

// A result without rows also gives an "<erro: ...>" text, which tells it apart from a NULL in the
// first row.
QVariant EngineDatabase::scalar(const QString& sql) {
    try {
        const Rows r = select(sql);
        if (r.empty())
            return QStringLiteral("<erro: sem linhas>");
        return r.front().empty() ? QVariant() : r.front().front();
    } catch (const SqlError& e) {
        return QStringLiteral("<erro: %1>").arg(e.message());
    }
}

QString EngineDatabase::rows(const QString& sql) {
    try {
        return rowsText(select(sql));
    } catch (const SqlError& e) {
        return QStringLiteral("<erro: %1>").arg(e.message());
    }
}

// Gives only the first statement when the translation produces several.
QString EngineDatabase::translated(const QString& oracleSql) {
    return platform::db::translate(oracleSql, {}, native().dialect()).statements.value(0).sql;
}

QList<platform::db::EngineStatement>
EngineDatabase::bound(const QString& oracleSql, const QVariantMap& params,
                      const platform::db::SqlDialect& dialect) {
    const QStringList names = platform::db::parseParamNames(oracleSql);
    QList<platform::db::EngineStatement> out;
    for (const platform::db::TranslatedStatement& s :
         platform::db::translate(oracleSql, names, dialect).statements) {
        QList<QVariant> values;
        // Slots index into names: with names {ID, NOME} and slots {1, 0, 1} the values are those
        // of NOME, ID, NOME.
        for (int slot : s.paramSlots)
            values.append(valueFor(params, names[slot]));
        values.append(s.values);
        out.append({s.sql, values, {}});
    }
    return out;
}

Rows EngineDatabase::run(const QString& oracleSql, const QVariantMap& params) {
    Rows rows;
    // Enabling a role is the connection's own exchange with the server (a challenge answered
    // without the password), as the module's statements get it.
    const QString setRole = native().dialect().setRole.section(QStringLiteral("%1"), 0, 0);
    for (const platform::db::EngineStatement& s : bound(oracleSql, params, native().dialect())) {
        // The empty check is needed because every string starts with an empty one. Rows and
        // columns are cleared so that a final role statement does not return those of an earlier
        // statement.
        if (!setRole.isEmpty() && s.sql.startsWith(setRole)) {
            native().execute(s);
            rows.clear();
            m_columns.clear();
            continue;
        }
        rows = fetchAll(native(), s.sql, s.values, &m_columns);
    }
    return rows;
}

// SQLite accepts the Oracle type names as they are. For PostgreSQL, "VALOR NUMBER(12,2)" becomes
// "VALOR NUMERIC(12,2)".
QString EngineDatabase::ddl(const QString& oracleDdl) const {
    if (m_engine == TestEngine::SQLite)
        return oracleDdl;
    QString s = oracleDdl;
    // Whole upper-case words only: DATE_FIM and UPDATE stay, but a column named just DATE would
    // change too. DATE keeps its time of day, to the second, as in Oracle.
    static const QList<QPair<QRegularExpression, QString>> rules{
        {QRegularExpression(QStringLiteral("\\bVARCHAR2\\b")), QStringLiteral("VARCHAR")},
        {QRegularExpression(QStringLiteral("\\bNUMBER\\b")), QStringLiteral("NUMERIC")},
        {QRegularExpression(QStringLiteral("\\bCLOB\\b")), QStringLiteral("VARCHAR")},
        {QRegularExpression(QStringLiteral("\\bBLOB\\b")), QStringLiteral("BYTEA")},
        {QRegularExpression(QStringLiteral("\\bDATE\\b")), QStringLiteral("TIMESTAMP(0)")},
    };
    for (const auto& [re, to] : rules)
        s.replace(re, to);
    return s;
}

} // namespace norva::testsupport
