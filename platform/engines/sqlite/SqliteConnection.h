#pragma once

#include "platform/db/Connection.h"

#include <QSqlDatabase>

struct sqlite3;

namespace norva::platform::db {

// SQLite through its own API, on the handle that Qt's driver opened (so transactions and
// uncommitted work are shared with whoever else uses that connection).
class SqliteConnection : public Connection {
public:
    // Throws SqlError when the driver does not give its sqlite3 handle.
    explicit SqliteConnection(const QSqlDatabase& db);

    bool isOpen() const override { return m_db.isOpen(); }
    std::unique_ptr<Cursor> cursor(const EngineStatement& statement) override;
    std::unique_ptr<Cursor> readOnlyCursor(const EngineStatement& statement) override;
    int execute(const EngineStatement& statement) override;
    // Refuses to commit into a database file that was removed or renamed under the connection.
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // SQLite opens any file lazily: the file must really be a database.
    void verify() override;

private:
    QSqlDatabase m_db;
    sqlite3* m_handle = nullptr;
};

} // namespace norva::platform::db
