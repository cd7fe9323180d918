#include "SqliteConnection.h"

#include "SqlDialect.h"
#include "SqlError.h"
#include "SqliteCursor.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace platform::db {

SqliteConnection::SqliteConnection(const QSqlDatabase& db)
    : Connection(SqlDialect::forEngine(Engine::SQLite))
    , m_db(db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3* const*>(h.constData());
    if (!m_handle)
        throw SqlError(QStringLiteral("A conexão SQLite não oferece seu handle nativo."));
}

std::unique_ptr<Cursor> SqliteConnection::cursor(const QString& sql, const QList<QVariant>& values,
                                                 const QStringList&) {
    return std::make_unique<SqliteCursor>(m_handle, sql, values);
}

int SqliteConnection::execute(const QString& sql, const QList<QVariant>& values,
                              const QStringList&) {
    SqliteCursor c(m_handle, sql, values);
    return c.execute();
}

void SqliteConnection::rollback() {
    // SQLite refuses a ROLLBACK outside a transaction; an error may already have ended it.
    if (inTransaction())
        Connection::rollback();
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(m_handle) == 0;
}

void SqliteConnection::verify() {
    execute(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {});
}

} // namespace platform::db
