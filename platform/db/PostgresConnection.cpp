#include "platform/db/PostgresConnection.h"

#include "platform/db/PostgresCursor.h"
#include "platform/db/PostgresRoleCheck.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlError.h"

#include <QSqlDriver>
#include <libpq-fe.h>

namespace norva::platform::db {

PostgresConnection::PostgresConnection(const QSqlDatabase& db)
    : Connection(SqlDialect::forEngine(Engine::PostgreSQL))
    , m_db(db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // Qt names the type after the typedef or after the struct, by version.
    if (h.isValid() &&
        (qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0))
        m_conn = *static_cast<PGconn* const*>(h.constData());
    if (!m_conn)
        throw SqlError(QStringLiteral("A conexão PostgreSQL não oferece seu handle nativo."));
}

bool PostgresConnection::isOpen() const {
    return m_db.isOpen() && PQstatus(m_conn) == CONNECTION_OK;
}

std::unique_ptr<Cursor>
PostgresConnection::cursor(const QString& sql, const QList<QVariant>& values, const QStringList&) {
    return std::make_unique<PostgresCursor>(m_conn, sql, values);
}

int PostgresConnection::execute(const QString& sql, const QList<QVariant>& values,
                                const QStringList&) {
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

} // namespace norva::platform::db
