#include "platform/engines/sqlite/SqliteConnection.h"

#include "platform/engines/sqlite/SqliteCursor.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/engines/sqlite/SqliteOracleFunctions.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace norva::platform::db {

SqliteConnection::SqliteConnection(const QSqlDatabase& db)
    : Connection(sqliteDialect())
    , m_db(db) {
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        m_handle = *static_cast<sqlite3* const*>(h.constData());
    if (!m_handle)
        throw SqlError(QStringLiteral("A conexão SQLite não oferece seu handle nativo."));
    // What the translator writes in place of the server's operators must exist on every
    // connection, the host's schema or not.
    const int rc = SqliteOracleFunctions::registerOn(m_handle);
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("Não foi possível registrar as funções do banco: %1")
                           .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

std::unique_ptr<Cursor> SqliteConnection::cursor(const EngineStatement& st) {
    return std::make_unique<SqliteCursor>(m_handle, st.sql, st.values);
}

std::unique_ptr<Cursor> SqliteConnection::readOnlyCursor(const EngineStatement& st) {
    return std::make_unique<SqliteCursor>(m_handle, st.sql, st.values, true);
}

int SqliteConnection::execute(const EngineStatement& st) {
    SqliteCursor c(m_handle, st.sql, st.values);
    return c.execute();
}

void SqliteConnection::commit() {
    // In WAL mode SQLite goes on writing into a database file that was removed or renamed under
    // the open connection: the commit succeeds into a file nobody will open again, and the save
    // is lost when the connection closes. Such a commit is refused, with the text SQLite itself
    // gives for a moved file in rollback-journal mode, so the caller rolls the transaction back.
    int moved = 0;
    if (sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw SqlError(QStringLiteral("attempt to write a readonly database: the database file "
                                      "was moved or removed while open"));
    Connection::commit();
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
    execute({QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {}});
}

} // namespace norva::platform::db
