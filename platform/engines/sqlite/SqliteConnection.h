#pragma once

#include "platform/db/Connection.h"
#include "platform/engines/sqlite/SqliteLockWatch.h"

#include <QSqlDatabase>
#include <memory>

struct sqlite3;

namespace norva::platform::db {

// SQLite through its own API, on the handle that Qt's driver opened (so transactions and
// uncommitted work are shared with whoever else uses that connection).
//
// While a transaction begun here is open, the statements run are kept prepared and run again
// as they are: an import or a save runs the same few statements for every row, and preparing
// one (above all an insert into a table with triggers, which are compiled into it) costs more
// than running it. The transaction's end frees them, so nothing of ours stops the host from
// closing its connection afterwards.
class SqliteConnection : public Connection {
public:
    // Throws SqlError when the driver does not give its sqlite3 handle.
    explicit SqliteConnection(const QSqlDatabase& db);
    ~SqliteConnection() override;

    bool isOpen() const override;
    std::unique_ptr<Cursor> cursor(const EngineStatement& statement) override;
    std::unique_ptr<Cursor> readOnlyCursor(const EngineStatement& statement) override;
    int execute(const EngineStatement& statement) override;
    void runScript(const QString& script) override;
    void begin() override;
    // Refuses to commit into a database file that was removed or renamed under the connection.
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    // SQLite opens any file lazily: the file must really be a database.
    void verify() override;
    // Readers never wait for the writer (write-ahead log), and every commit reaches the disk
    // before it returns: in that mode anything less than FULL may lose the last commits to a
    // power cut or an operating-system crash.
    void shareWithWorkstations() override;
    void abandon() override;

private:
    // The statements kept prepared; shared with the cursors running them, which may end after
    // the connection.
    class Kept;

    QSqlDatabase m_db;
    sqlite3* m_handle = nullptr;
    std::shared_ptr<Kept> m_kept;
    // Checked before a transaction starts and before it commits.
    SqliteLockWatch m_locks{nullptr};
};

} // namespace norva::platform::db
