/*
 * Opens the ERP database as a named Qt connection, either a SQLite file or a PostgreSQL server,
 * and lends that connection to a platform Database object under an alias. Statements then run
 * through platform queries that find the connection by the alias, while schema set-up works on the
 * Qt handle directly. A caller constructs the object, prepares schema and demo data, and after
 * that writes session, user and company state. The platform object borrows the connection, so it
 * goes first on every way out.
 */
#include "hostapp/HostDatabase.h"

#include "hostapp/DemoSeeder.h"
#include "hostapp/schema/HostSchema.h"

#include "platform/db/HostHandle.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString& text) {
    throw std::runtime_error(text.toStdString());
}

} // namespace

// The location's prefix picks the driver, and anything that is not a postgres URL is taken as a
// file path. The object is either fully built, with the connection open and adopted, or the
// constructor throws and leaves no named connection registered.
HostDatabase::HostDatabase(const QString& location)
    : m_location(location) {
    norva::hostapp::HostSchema::installSqliteFunctions();
    const QString name = norva::platform::db::HostHandle::connectionName(handle());
    if (location.startsWith(QLatin1String("postgres://")) ||
        location.startsWith(QLatin1String("postgresql://"))) {
        const QUrl url(location);
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        m_db.setHostName(url.host());
        // QUrl gives -1 when the URL names no port, and the driver's default then stays in force.
        if (url.port() > 0)
            m_db.setPort(url.port());
        m_db.setDatabaseName(url.path().mid(1));
        m_db.setUserName(url.userName());
        // Credentials in the URL win; otherwise libpq takes them from PGUSER, PGPASSWORD or
        // ~/.pgpass, as every PostgreSQL client does.
        m_db.setPassword(url.password());
    } else {
        const QFileInfo info(location);
        // Only something that exists and is not a file, such as a folder, is refused. A missing
        // file passes, because SQLite creates it on open.
        if (info.exists() && !info.isFile())
            fail(QStringLiteral("\"%1\" não é um arquivo de banco de dados.").arg(location));
        // SQLite creates a missing file but not the folders above it, so they are made first.
        QDir().mkpath(info.absolutePath());
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        m_db.setDatabaseName(info.absoluteFilePath());
        // A statement that meets another connection's lock retries for up to 5000 ms before it
        // fails as busy.
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!m_db.open()) {
        // The error text is read while m_db still refers to the connection. Qt wants no
        // QSqlDatabase copy left when a name is removed, so m_db is emptied before removeDatabase.
        const QString msg = m_db.lastError().text();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        fail(QStringLiteral("Não foi possível abrir o banco de dados \"%1\": %2")
                 .arg(shownLocation(), msg));
    }
    if (m_db.driverName() == QLatin1String("QSQLITE")) {
        // Readers never wait for the writer. Every commit reaches the disk before the screen
        // says it was saved: in WAL mode anything less than FULL may lose the last commits to
        // a power cut or an operating-system crash.
        QSqlQuery pragma(m_db);
        pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    }
    m_host = std::make_unique<norva::platform::db::Database>();
    m_host->setAliasName(alias());
    // A constructor that throws never gets its destructor run, so the same teardown is repeated
    // here before the exception goes on.
    try {
        m_host->adoptHandle(handle());
    } catch (...) {
        m_host.reset();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
}

// The name is read first because m_db forgets it once emptied. The platform object is released
// while the connection it borrowed is still open; closing, emptying m_db and removing the name
// follow in that order.
HostDatabase::~HostDatabase() {
    const QString name = m_db.connectionName();
    m_host.reset();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

QString HostDatabase::shownLocation() const {
    // A password in the URL never reaches a message or a table.
    QUrl url(m_location);
    if (url.scheme().startsWith(QLatin1String("postgres"))) {
        url.setPassword(QString());
        return url.toString();
    }
    return m_location;
}

// Values are bound by position, not by name: the first entry of params goes to the query's first
// parameter whatever it is called. Keep the list in the order of the placeholders. Surplus values
// are ignored, and a parameter without a value is left as it was.
void HostDatabase::exec(const QString& sql, const QVariantList& params) {
    norva::platform::db::Query q;
    q.setDatabaseName(alias());
    q.setSqlText(sql);
    for (int i = 0; i < params.size() && i < q.paramCount(); ++i)
        q.param(i).setValue(params.at(i));
    q.execSql();
}

// Seeding comes second because it writes into the tables the schema step provides. A failure in
// either is thrown again with the location in front, so the user sees which database was meant.
void HostDatabase::prepare(const QString& seedDirectory) {
    try {
        norva::hostapp::HostSchema::ensure(m_db);
        DemoSeeder(*this).seedIfEmpty(seedDirectory);
    } catch (const std::exception& e) {
        fail(QStringLiteral("O banco de dados \"%1\" não pôde ser preparado: %2")
                 .arg(shownLocation(), QString::fromUtf8(e.what())));
    }
}

// Old rows are deleted and new ones inserted as one unit. If the caller already has a transaction
// open, the work joins it, and commit or rollback stays with the caller; otherwise a transaction
// is opened and finished here.
void HostDatabase::writeSessionRows(int language, int company) {
    const bool own = !m_host->inTransaction();
    if (own)
        m_host->startTransaction();
    try {
        replaceSessionRows(language, company);
        if (own)
            m_host->commit();
    } catch (...) {
        if (own)
            m_host->rollback();
        throw;
    }
}

void HostDatabase::replaceSessionRows(int language, int company) {
    // In LIKE only the % is a wildcard and the asterisks are literal. Every row inserted below
    // carries the same *BDE* prefix, so a repeated call replaces its own rows and leaves other
    // session rows alone.
    exec(QStringLiteral("delete norva.norva_session where name like '*BDE*%'"));
    const QString server = m_db.driverName() == QLatin1String("QSQLITE")
                               ? QStringLiteral("sqlite:") + m_db.databaseName()
                               : shownLocation();
    const QList<QPair<QString, QString>> rows{
        {QStringLiteral("SERVER NAME"), server},
        {QStringLiteral("USER NAME"), QStringLiteral("DEMO")},
        {QStringLiteral("NET PROTOCOL"), QStringLiteral("TNS")},
        {QStringLiteral("OPEN MODE"), QStringLiteral("READ/WRITE")},
        {QStringLiteral("LANGDRIVER"), QStringLiteral("BLLT1PT0")},
        {QStringLiteral("SQLPASSTHRU MODE"), QStringLiteral("SHARED AUTOCOMMIT")},
        {QStringLiteral("LANGUAGE"), QString::number(language)},
        {QStringLiteral("DEFAULT COMPANY"), QString::number(company)}};
    int order = 1;
    // n_value numbers the rows in list order: "*BDE*SERVER NAME" gets 1 and "*BDE*DEFAULT COMPANY"
    // gets 8. Moving an entry changes its number.
    for (const auto& [name, value] : rows)
        exec(QStringLiteral("insert into norva.norva_session (name, c_value, n_value) "
                            "values (:name, :valor, :ordem)"),
             {QStringLiteral("*BDE*") + name, value, order++});
}

// With SQLite the schema code reads the environment itself, so the value fetched here is used for
// a server only. When the variable is unset or empty, no statement is sent to the server.
void HostDatabase::loadRolePassword() {
    const QString password = qEnvironmentVariable("NORVA_ROLE_PASSWORD");
    if (m_db.driverName() == QLatin1String("QSQLITE")) {
        norva::hostapp::HostSchema::loadRolePasswordFromEnvironment();
        return;
    }
    // The server keeps a salted hash; the password reaches it as a bound value.
    if (!password.isEmpty())
        exec(QStringLiteral("SELECT NORVA.DEFINE_ROLE_PASSWORD(:papel, :senha) FROM DUAL"),
             {QStringLiteral("NORVA_USER"), password});
}

// The user's earlier row is removed before the new one goes in. The flags deny: true is stored as
// 1 and takes the right away, false as 0.
void HostDatabase::setUserRights(const QString& user, bool noInsert, bool noUpdate, bool noDelete) {
    exec(QStringLiteral("delete norva.usuario_direito where usuario = :usuario"), {user});
    exec(QStringLiteral(
             "insert into norva.usuario_direito (usuario, no_insert, no_update, no_delete) "
             "values (:usuario, :ni, :nu, :nd)"),
         {user, int(noInsert), int(noUpdate), int(noDelete)});
}

void HostDatabase::setSessionUser(const QString& user) {
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_USUARIO(:usuario); END;"), {user});
}

void HostDatabase::setWorkstation(const QString& name) {
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_ESTACAO(:estacao); END;"), {name});
}

// The retention routine is a database function, so selecting it both runs it and brings back its
// result. No row counts as 0.
int HostDatabase::applyHistoryRetention() {
    norva::platform::db::Query q;
    q.setDatabaseName(alias());
    q.setSqlText(QStringLiteral("SELECT NORVA_HIST.PKG_HISTORICO.APLICA_RETENCAO FROM DUAL"));
    q.open();
    return q.eof() ? 0 : q.fieldValue(0).toInt();
}

void HostDatabase::setCompany(int company) {
    exec(QStringLiteral("BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"), {double(company)});
}
