/*
 * Keeps a named database component tied to a connection, either one it opens from its parameters
 * or one adopted from the host by handle. Statements get at it through connection(), which opens,
 * reopens or reconnects on demand and gives back a usable Connection or throws. Components that
 * adopted the same handle share one connection, so a reconnect lets go of it in all of them before
 * taking the new one. m_transaction records a transaction begun through this component and holds
 * back automatic reconnection while it is pending.
 */
#include "platform/dataset/Database.h"

#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/HostHandle.h"
#include "platform/engines/ConnectionFactory.h"
#include "platform/sql/SqlError.h"

#include <QHash>
#include <QMultiHash>
#include <QSqlError>
#include <algorithm>

namespace norva::platform::db {

namespace {

// Keyed by the folded alias. The pointers are not owned, so the destructor takes its entry out.
QHash<QString, Database*>& aliases() {
    static QHash<QString, Database*> map;
    return map;
}

// The components that adopted each host handle: a reconnect moves all of them to the new
// connection.
QMultiHash<quintptr, Database*>& adopters() {
    static QMultiHash<quintptr, Database*> map;
    return map;
}

// " Main " and "MAIN" give the same key, so they count as one alias.
QString aliasKey(const QString& alias) {
    return alias.trimmed().toCaseFolded();
}

// A server name as it may appear in a message: a URL loses its password.
QString shown(const QString& server) {
    if (!ConnectionString::isPostgres(server))
        return server;
    // A string that does not parse is not echoed at all, since its password could not be cut out.
    try {
        return ConnectionString::parse(server).withoutPassword();
    } catch (const SqlError&) {
        return QStringLiteral("(cadeia de conexão inválida)");
    }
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
    // Checked before the old entry is removed, so a refused alias leaves the component registered
    // under its earlier one.
    if (other && other != this)
        throw SqlError(
            QStringLiteral("O alias de banco de dados \"%1\" já está em uso.").arg(alias));
    if (!m_alias.isEmpty() && aliases().value(aliasKey(m_alias)) == this)
        aliases().remove(aliasKey(m_alias));
    m_alias = alias;
    // A blank alias is not registered; any number of components may go without one, and
    // findByAlias() with a blank name gives null.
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
    // A parameter that is present but empty also falls back to the settings callback.
    if (!v.isEmpty() || !m_settings)
        return v;
    return m_settings(param);
}

void Database::bind(const QSqlDatabase& db) {
    // Made first, so that m_db is not replaced if creating the wrapper throws.
    m_conn = ConnectionFactory::create(db);
    m_db = db;
}

void Database::unbind() {
    m_conn.reset();
    m_db = QSqlDatabase();
}

void Database::open() {
    if (connected())
        return;
    // An adopted connection can be reopened only by its host, which reconnect() asks to do so; the
    // parameters are not used for it.
    if (m_adoptedHandle)
        throw SqlError(QStringLiteral("A conexão \"%1\" usa o handle do sistema, que está fechado.")
                           .arg(m_alias));
    const QString server = connectionValue(QStringLiteral("SERVER NAME")).trimmed();
    if (server.isEmpty())
        throw SqlError(QStringLiteral("A conexão \"%1\" não tem servidor configurado "
                                      "(parâmetro SERVER NAME).")
                           .arg(m_alias));
    // The object's address in hexadecimal keeps the name unique among live components: address
    // 0x1f40 gives "norva.own.1f40".
    m_ownConnectionName = QStringLiteral("norva.own.%1").arg(quintptr(this), 0, 16);
    QSqlDatabase db = ConnectionFactory::addDatabase(server, m_ownConnectionName);
    const QString user = connectionValue(QStringLiteral("USER NAME"));
    if (!user.isEmpty())
        db.setUserName(user);
    const QString password = connectionValue(QStringLiteral("PASSWORD"));
    if (!password.isEmpty())
        db.setPassword(password);
    if (!db.isValid() || !db.open()) {
        QString msg = db.lastError().databaseText();
        if (msg.isEmpty())
            msg = db.lastError().text();
        if (!db.isValid())
            msg = QStringLiteral("driver não disponível");
        // Qt wants no QSqlDatabase copy left when a connection is removed, so the local one is
        // emptied first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_ownConnectionName);
        m_ownConnectionName.clear();
        throw SqlError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                           .arg(shown(server), msg));
    }
    try {
        bind(db);
        m_conn->verify();
    } catch (const SqlError& e) {
        close();
        throw SqlError(QStringLiteral("Não foi possível conectar ao banco de dados \"%1\": %2")
                           .arg(shown(server), e.message()),
                       e.code());
    }
    // Called when the component's own connection is opened and again when it is reopened, but not
    // for an adopted one.
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::close() {
    // Datasets go first, while the connection they read from is still there.
    closeDataSets();
    if (m_adoptedHandle) {
        releaseHandle();
        return;
    }
    if (!m_ownConnectionName.isEmpty()) {
        if (m_db.isValid())
            m_db.close();
        // Drops m_db, which is a copy of the connection, before its name is removed.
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
    // Registered only after the handle was resolved and bound, so a failed adoption leaves no
    // entry behind.
    adopters().insert(handle, this);
}

void Database::releaseHandle() {
    if (!m_adoptedHandle)
        return;
    closeDataSets();
    // Only our copy goes; the host's connection stays open.
    unbind();
    // Removes just this pair; other components on the same handle stay registered.
    adopters().remove(m_adoptedHandle, this);
    m_adoptedHandle = 0;
    m_transaction = false;
}

void Database::closeDataSets() {
    // A copy is walked, so a query that takes itself off m_datasets while closing does not disturb
    // the loop.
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

// Callers should ask for the connection anew for each piece of work: a reconnect destroys the
// Connection that an earlier reference pointed to.
Connection& Database::connection() {
    if (!m_conn) {
        // An adopted or own connection that a reconnect found unreachable is tried again.
        if (m_adoptedHandle)
            reconnect();
        else if (m_db.isValid())
            reopenOwn();
        else
            open();
    }
    // Not done inside a transaction: its earlier statements went with the lost connection, and the
    // rest would run alone on the new one.
    if (!transactionPending() && m_conn->lost())
        reconnect();
    ensureConnected();
    return *m_conn;
}

bool Database::transactionPending() const {
    if (!m_adoptedHandle)
        return m_transaction;
    // A transaction begun by one adopter covers the shared connection, so it counts for all of
    // them.
    const QList<Database*> all = adopters().values(m_adoptedHandle);
    return std::any_of(all.cbegin(), all.cend(),
                       [](const Database* d) { return d->m_transaction; });
}

void Database::reconnect() {
    if (!m_adoptedHandle) {
        reopenOwn();
        return;
    }
    const HostHandle::Reconnect* published = HostHandle::reconnect(m_adoptedHandle);
    if (!published || !published->reopen)
        throw SqlError(QStringLiteral("A conexão com o servidor de banco de dados foi perdida e "
                                      "o sistema não a reabre sozinho. Entre no sistema "
                                      "novamente."),
                       QStringLiteral("08006"));
    // Copied, so the callbacks stay usable even if the published entry changes while they run.
    const HostHandle::Reconnect how = *published;
    const QList<Database*> all = adopters().values(m_adoptedHandle);
    // Every adopter lets go before the host reopens, since each holds its own copy of the old
    // connection.
    for (Database* d : all)
        d->letGo();
    // When the host cannot reopen, every adopter stays without a connection and tries again on
    // its next statement; its datasets keep what they show.
    how.reopen();
    for (Database* d : all)
        d->retake();
    // Last, when all the adopters are bound again and can run statements.
    if (how.restore)
        how.restore();
}

void Database::letGo() {
    if (m_conn) {
        // The wrapper is told that its connection is given up before unbind() destroys it.
        m_conn->abandon();
        unbind();
    }
    m_transaction = false;
}

void Database::retake() {
    // An adopter that already has a connection again keeps it.
    if (!m_conn)
        bind(HostHandle::resolve(m_adoptedHandle));
}

void Database::reopenOwn() {
    // letGo() empties m_db, so this copy carries the connection's name and settings through to the
    // new open().
    QSqlDatabase db = m_db;
    letGo();
    db.close();
    if (!db.open()) {
        // Kept, closed, for the next attempt; the datasets keep what they show.
        m_db = db;
        throw SqlError(QStringLiteral("O servidor de banco de dados não responde; tente "
                                      "novamente em instantes. (%1)")
                           .arg(db.lastError().text()),
                       QStringLiteral("08001"));
    }
    bind(db);
    m_conn->verify();
    if (m_afterConnect)
        m_afterConnect(*this);
}

void Database::startTransaction() {
    Connection& c = connection();
    if (c.inTransaction())
        throw SqlError(
            QStringLiteral("Já existe uma transação ativa na conexão \"%1\".").arg(m_alias));
    try {
        c.begin();
    } catch (const SqlError&) {
        // The server went away after the last look at the connection: nothing has started, so
        // the work starts afresh on a new connection.
        if (transactionPending() || !m_conn->lost())
            throw;
        // The reference c points to the wrapper that this call replaces, so the second begin goes
        // through m_conn.
        reconnect();
        m_conn->begin();
    }
    // Set only once a begin has succeeded; from here on connection() no longer replaces a lost
    // connection.
    m_transaction = true;
}

void Database::commit() {
    // Cleared before anything can throw; left set, it would keep connection() from replacing the
    // lost connection on the next try.
    m_transaction = false;
    // Lost before the commit was sent, so it is certain that nothing was saved, unlike in the
    // catch below.
    if (m_conn && m_conn->lost())
        throw SqlError(QStringLiteral("A conexão com o servidor de banco de dados foi perdida "
                                      "antes da confirmação da gravação; nada foi gravado. Tente "
                                      "novamente."),
                       QStringLiteral("08006"));
    ensureConnected();
    try {
        m_conn->commit();
    } catch (const SqlError& e) {
        if (!m_conn->lost())
            throw;
        // The server may have committed before it went: saying that nothing was saved could
        // make the user save it twice.
        throw SqlError(QStringLiteral("A conexão com o servidor de banco de dados caiu durante a "
                                      "confirmação da gravação: não há como saber se ela foi "
                                      "concluída. Confira o registro antes de gravá-lo de novo. "
                                      "(%1)")
                           .arg(e.message()),
                       e.code());
    }
}

void Database::rollback() {
    m_transaction = false;
    // A connection that was lost has nothing left to roll back: the server did it.
    if (!m_conn || !m_conn->isOpen())
        return;
    m_conn->rollback();
}

bool Database::inTransaction() const {
    // A connection the host closed (or the server dropped) has taken its transaction with it.
    const bool open = connected() && m_conn && m_conn->inTransaction();
    // The connection's answer outranks the flag. Clearing it here lets a component whose
    // transaction has ended elsewhere reconnect again.
    if (!open)
        m_transaction = false;
    return open;
}

} // namespace norva::platform::db
