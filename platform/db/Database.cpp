#include "Database.h"

#include "HostHandle.h"
#include "Query.h"
#include "SqlError.h"

#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>

namespace platform::db {

namespace {

QHash<QString, Database*>& aliases() {
    static QHash<QString, Database*> map;
    return map;
}

QString aliasKey(const QString& alias) {
    return alias.trimmed().toCaseFolded();
}

} // namespace

Database::Database(QObject* parent)
    : QObject(parent) {}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // Destruction must not throw; the connection is being dropped anyway.
    }
    if (!m_alias.isEmpty() && aliases().value(aliasKey(m_alias)) == this)
        aliases().remove(aliasKey(m_alias));
}

void Database::setAliasName(const QString& alias) {
    const QString key = aliasKey(alias);
    Database* other = aliases().value(key);
    if (other && other != this)
        throw SqlError(
            QStringLiteral("O alias de banco de dados \"%1\" já está em uso.").arg(alias));
    if (!m_alias.isEmpty() && aliases().value(aliasKey(m_alias)) == this)
        aliases().remove(aliasKey(m_alias));
    m_alias = alias;
    if (!key.isEmpty())
        aliases().insert(key, this);
}

Database* Database::findByAlias(const QString& alias) {
    return aliases().value(aliasKey(alias));
}

void Database::setParams(const QStringList& params) {
    if (m_db.isValid())
        throw SqlError(QStringLiteral("Os parâmetros da conexão \"%1\" não podem ser alterados "
                                      "enquanto ela estiver ativa.")
                           .arg(m_alias));
    m_params = params;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : m_params) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString Database::connectionValue(const QString& param) const {
    const QString v = paramValue(param);
    if (!v.isEmpty() || !m_settings)
        return v;
    return m_settings(param);
}

Engine Database::engineOf(const QSqlDatabase& db) {
    const QString d = db.driverName();
    if (d == QLatin1String("QSQLITE"))
        return Engine::SQLite;
    if (d == QLatin1String("QPSQL"))
        return Engine::PostgreSQL;
    return Engine::Oracle;
}

void Database::bind(const QSqlDatabase& db) {
    m_db = db;
    m_engine = engineOf(db);
    m_sqlite = nullptr;
    if (m_engine == Engine::SQLite) {
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_sqlite = *static_cast<sqlite3* const*>(h.constData());
        if (!m_sqlite)
            throw SqlError(QStringLiteral("A conexão SQLite não oferece seu handle nativo."));
    }
}

void Database::unbind() {
    m_db = QSqlDatabase();
    m_sqlite = nullptr;
    m_inTransaction = false;
}

void Database::open() {
    if (connected())
        return;
    if (m_adoptedHandle)
        throw SqlError(QStringLiteral("A conexão \"%1\" usa o handle do sistema, que está fechado.")
                           .arg(m_alias));
    const QString server = connectionValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw SqlError(QStringLiteral("A conexão \"%1\" não tem servidor configurado "
                                      "(parâmetro SERVER NAME).")
                           .arg(m_alias));
    m_ownConnectionName = QStringLiteral("norva.own.%1").arg(quintptr(this), 0, 16);
    QSqlDatabase db;
    if (server.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_ownConnectionName);
        // A URI in read-write mode, so that a missing file is an error instead of a new,
        // empty database.
        const QString path = server.mid(7);
        db.setDatabaseName(QUrl::fromLocalFile(path).toString() + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (server.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
               server.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)) {
        const QUrl url(server);
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_ownConnectionName);
        db.setHostName(url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), m_ownConnectionName);
        db.setDatabaseName(server);
    }
    db.setUserName(connectionValue(QStringLiteral("USER NAME")));
    db.setPassword(connectionValue(QStringLiteral("PASSWORD")));
    if (!db.isValid() || !db.open()) {
        QString msg = db.lastError().databaseText();
        if (msg.isEmpty())
            msg = db.lastError().text();
        if (!db.isValid())
            msg = QStringLiteral("driver não disponível");
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ownConnectionName);
        m_ownConnectionName.clear();
        throw SqlError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                           .arg(server, msg));
    }
    bind(db);
    if (m_engine == Engine::SQLite) {
        // The file must really be a database; SQLite opens anything lazily.
        try {
            execControl("SELECT count(*) FROM sqlite_master");
        } catch (const SqlError& e) {
            close();
            throw SqlError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                               .arg(server, e.message()));
        }
    }
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::close() {
    closeDataSets();
    if (m_adoptedHandle) {
        releaseHandle();
        return;
    }
    if (!m_ownConnectionName.isEmpty()) {
        if (m_db.isValid())
            m_db.close();
        unbind();
        QSqlDatabase::removeDatabase(m_ownConnectionName);
        m_ownConnectionName.clear();
    }
}

void Database::adoptHandle(quintptr handle) {
    if (m_db.isValid())
        throw SqlError(QStringLiteral("A conexão \"%1\" já está ativa; feche-a antes de usar "
                                      "o handle do sistema.")
                           .arg(m_alias));
    const QSqlDatabase db = HostHandle::resolve(handle);
    bind(db);
    m_adoptedHandle = handle;
}

void Database::releaseHandle() {
    if (!m_adoptedHandle)
        return;
    closeDataSets();
    // Only our copy goes; the host's connection stays open.
    unbind();
    m_adoptedHandle = 0;
}

void Database::closeDataSets() {
    const QSet<Query*> open = m_datasets;
    for (Query* q : open)
        q->close();
    m_datasets.clear();
}

void Database::ensureConnected() const {
    if (!m_db.isValid())
        throw SqlError(QStringLiteral("A conexão \"%1\" não está aberta.").arg(m_alias));
    if (!m_db.isOpen())
        throw SqlError(QStringLiteral("A conexão \"%1\" foi fechada.").arg(m_alias));
}

void Database::execControl(const char* sql) {
    if (m_engine == Engine::SQLite) {
        char* err = nullptr;
        if (sqlite3_exec(m_sqlite, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_sqlite));
            sqlite3_free(err);
            throw SqlError(msg);
        }
        return;
    }
    QSqlQuery q(m_db);
    if (!q.exec(QString::fromLatin1(sql)))
        throw SqlError(q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                              : q.lastError().databaseText());
}

void Database::startTransaction() {
    if (!connected())
        open();
    ensureConnected();
    if (inTransaction())
        throw SqlError(
            QStringLiteral("Já existe uma transação ativa na conexão \"%1\".").arg(m_alias));
    if (m_engine == Engine::Oracle) {
        // Oracle starts a transaction with the first change; the driver only needs to stop
        // committing each statement.
        if (!m_db.transaction())
            throw SqlError(m_db.lastError().text());
    } else {
        execControl("BEGIN");
    }
    m_inTransaction = true;
}

void Database::commit() {
    ensureConnected();
    if (m_engine == Engine::SQLite)
        refuseCommitToMovedFile();
    if (m_engine == Engine::Oracle) {
        if (!m_db.commit())
            throw SqlError(m_db.lastError().text());
    } else {
        execControl("COMMIT");
    }
    m_inTransaction = false;
}

void Database::refuseCommitToMovedFile() const {
    // In WAL mode SQLite goes on writing into a database file that was removed or renamed under
    // the open connection: the commit succeeds into a file nobody will open again, and the save
    // is lost when the connection closes. Such a commit is refused, with the text SQLite itself
    // gives for a moved file in rollback-journal mode, so the transaction is rolled back.
    int moved = 0;
    if (sqlite3_file_control(m_sqlite, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw SqlError(QStringLiteral("attempt to write a readonly database: the database file "
                                      "was moved or removed while open"));
}

void Database::rollback() {
    ensureConnected();
    m_inTransaction = false;
    if (m_engine == Engine::Oracle) {
        if (!m_db.rollback())
            throw SqlError(m_db.lastError().text());
    } else if (inTransaction() || m_engine != Engine::SQLite) {
        execControl("ROLLBACK");
    }
}

bool Database::inTransaction() const {
    // A connection the host closed has taken its transaction with it (and its handle is gone).
    if (!connected())
        return false;
    if (m_engine == Engine::SQLite && m_sqlite)
        return sqlite3_get_autocommit(m_sqlite) == 0;
    return m_inTransaction;
}

} // namespace platform::db
