#pragma once

#include "platform/db/Connection.h"

#include <QSqlDatabase>

namespace norva::platform::db {

// Oracle through Qt's OCI driver: statements keep their ":name" markers and bind by name, and a
// transaction is the driver's (it stops committing each statement).
class OracleConnection : public Connection {
public:
    explicit OracleConnection(const QSqlDatabase& db);

    bool isOpen() const override { return m_db.isOpen(); }
    std::unique_ptr<Cursor> cursor(const EngineStatement& statement) override;
    int execute(const EngineStatement& statement) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }

private:
    QSqlDatabase m_db;
    bool m_inTransaction = false;
};

} // namespace norva::platform::db
