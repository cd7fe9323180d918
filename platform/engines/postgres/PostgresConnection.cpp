#include "platform/engines/postgres/PostgresConnection.h"

#include "platform/db/LibPq.h"
#include "platform/engines/postgres/PostgresCursor.h"
#include "platform/engines/postgres/PostgresDialect.h"
#include "platform/engines/postgres/PostgresRoleCheck.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QSqlDriver>
#include <poll.h>

namespace norva::platform::db {

namespace {

// The libpq connection Qt's driver holds now: none once its owner closed it.
PGconn* driverHandle(const QSqlDatabase& db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after the typedef or after the struct, by version.
    if (h.isValid() &&
        (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        return *static_cast<PGconn* const*>(h.constData());
    return nullptr;
}

} // namespace

PostgresConnection::PostgresConnection(const QSqlDatabase& db)
    : Connection(postgresDialect())
    , m_db(db)
    , m_conn(driverHandle(db)) {
    if (!m_conn)
        throw SqlError(QStringLiteral("A conexão PostgreSQL não oferece seu handle nativo."));
}

bool PostgresConnection::isOpen() const {
    return m_db.isOpen() && libPq().PQstatus(m_conn) == CONNECTION_OK;
}

std::unique_ptr<Cursor> PostgresConnection::cursor(const EngineStatement& st) {
    return std::make_unique<PostgresCursor>(m_conn, st.sql, st.values);
}

std::unique_ptr<Cursor> PostgresConnection::readOnlyCursor(const EngineStatement& st) {
    return PostgresCursor::readOnly(m_conn, st.sql, st.values);
}

int PostgresConnection::execute(const EngineStatement& st) {
    const QString& sql = st.sql;
    const QList<QVariant>& values = st.values;
    // Enabling a role: the password stays here, the server gets a proof (PostgresRoleCheck).
    const QString setRole = dialect().setRole.section(QStringLiteral("%1"), 0, 0);
    const QString tail = QStringLiteral(", $1)");
    if (values.size() == 1 && sql.startsWith(setRole) && sql.endsWith(tail)) {
        PostgresRoleCheck::enable(
            m_conn, sql.mid(setRole.size(), sql.size() - setRole.size() - tail.size()),
            values.at(0).toString());
        return 0;
    }
    return PostgresCursor::execute(m_conn, sql, values);
}

void PostgresConnection::runScript(const QString& script) {
    PostgresCursor::runScript(m_conn, script);
}

void PostgresConnection::commit() {
    PostgresCursor::commit(m_conn);
}

void PostgresConnection::rollback() {
    // Outside a transaction the server only warns; nothing to do.
    if (inTransaction())
        Connection::rollback();
}

bool PostgresConnection::inTransaction() const {
    return PostgresCursor::transactionOpen(m_conn);
}

bool PostgresConnection::lost() {
    // Closed by its owner is not lost (and its memory is gone with it). Qt's driver says a
    // connection that libpq found broken is not open either: the handle tells them apart.
    if (driverHandle(m_db) != m_conn)
        return false;
    if (libPq().PQstatus(m_conn) == CONNECTION_BAD)
        return true;
    // A statement running or a result streaming: the socket is the statement's, and a server
    // that went away says so to it.
    if (libPq().PQisBusy(m_conn) || libPq().PQtransactionStatus(m_conn) == PQTRANS_ACTIVE)
        return false;
    // An idle connection has nothing to read unless the server spoke by itself: a notice, or its
    // last words before closing (shutdown, administrator command, crash) and then the end of
    // the stream, which libpq notices only on reading it. A few rounds read both.
    for (int round = 0; round < 4; ++round) {
        pollfd socket{libPq().PQsocket(m_conn), POLLIN, 0};
        if (socket.fd < 0)
            return true;
        if (::poll(&socket, 1, 0) <= 0)
            return false;
        if (!libPq().PQconsumeInput(m_conn) || libPq().PQstatus(m_conn) == CONNECTION_BAD)
            return true;
    }
    return false;
}

void PostgresConnection::abandon() {
    if (driverHandle(m_db) != m_conn)
        return;
    // The cursor streaming on this connection reads what is left (on a lost connection: the
    // error) and stops using it; the connection's memory goes when Qt's driver re-opens it.
    PostgresCursor::claim(m_conn);
}

} // namespace norva::platform::db
