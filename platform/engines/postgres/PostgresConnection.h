#pragma once

#include "platform/db/Connection.h"

#include <QSqlDatabase>

struct pg_conn;

namespace norva::platform::db {

// PostgreSQL through libpq, on the connection that Qt's driver opened (so an adopted host
// connection shares the host's session and transaction).
class PostgresConnection : public Connection {
public:
    // Throws SqlError when the driver does not give its libpq connection.
    explicit PostgresConnection(const QSqlDatabase& db);

    bool isOpen() const override;
    std::unique_ptr<Cursor> cursor(const EngineStatement& statement) override;
    std::unique_ptr<Cursor> readOnlyCursor(const EngineStatement& statement) override;
    int execute(const EngineStatement& statement) override;
    void runScript(const QString& script) override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    bool lost() override;
    void abandon() override;

private:
    QSqlDatabase m_db;
    pg_conn* m_conn = nullptr;
};

} // namespace norva::platform::db
