/*
 * Runs statements through a QtSqlCursor and transactions through the Qt connection, turning driver
 * failures into SqlError. The transaction flag is kept here, set and cleared by begin, commit and
 * rollback.
 */
#include "platform/engines/oracle/OracleConnection.h"

#include "platform/engines/oracle/OracleDialect.h"
#include "platform/engines/oracle/QtSqlCursor.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QSqlError>

namespace norva::platform::db {

namespace {

[[noreturn]] void fail(const QSqlError& e) {
    throw SqlError(e.databaseText().isEmpty() ? e.text() : e.databaseText(), e.nativeErrorCode());
}

} // namespace

OracleConnection::OracleConnection(const QSqlDatabase& db)
    : Connection(oracleDialect())
    , m_db(db) {}

std::unique_ptr<Cursor> OracleConnection::cursor(const EngineStatement& st) {
    return std::make_unique<QtSqlCursor>(m_db, st.sql, st.values, st.names);
}

int OracleConnection::execute(const EngineStatement& st) {
    QtSqlCursor c(m_db, st.sql, st.values, st.names);
    return c.execute();
}

void OracleConnection::begin() {
    if (!m_db.transaction())
        fail(m_db.lastError());
    m_inTransaction = true;
}

void OracleConnection::commit() {
    if (!m_db.commit())
        fail(m_db.lastError());
    // Reached only on success: after a failed commit the flag stays set, so the caller still sees
    // a transaction to roll back.
    m_inTransaction = false;
}

void OracleConnection::rollback() {
    // Cleared before the call, so a rollback that throws does not leave the connection marked as
    // in a transaction.
    m_inTransaction = false;
    if (!m_db.rollback())
        fail(m_db.lastError());
}

} // namespace norva::platform::db
