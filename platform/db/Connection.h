#pragma once

#include "platform/db/Cursor.h"
#include "platform/db/EngineStatement.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSqlDatabase;

namespace norva::platform::db {

struct SqlDialect;

// One engine's connection, as narrow as the database layer needs it: cursors and statements,
// transactions and savepoints, errors with the engine's own code (SqlError::code()). Each engine
// has one implementation; what differs in SQL is data in the engine's dialect, so the layer above
// never asks which engine it is on. Every failure is an SqlError carrying the engine's message.
class Connection {
public:
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The engine's dialect: how statements are translated and which transaction statements it
    // takes.
    const SqlDialect& dialect() const { return m_dialect; }

    virtual bool isOpen() const = 0;
    // A forward-only cursor on one engine statement. The statement runs at the latest when the
    // first row is read.
    virtual std::unique_ptr<Cursor> cursor(const EngineStatement& statement) = 0;
    // The same, for a statement that only reads (one carrying a user's criterion or search): the
    // engine itself is told so, and refuses to write or to run what is not a reading function.
    // Where the engine has no way to say it, a plain cursor (the caller's own checks hold).
    virtual std::unique_ptr<Cursor> readOnlyCursor(const EngineStatement& statement) {
        return cursor(statement);
    }
    // Runs one engine statement that returns no rows; the number of rows it changed.
    virtual int execute(const EngineStatement& statement) = 0;
    // Runs a script of several statements in the engine's own dialect, without values, in order
    // (a schema's DDL); stops at the first that fails and throws its error. Where the engine
    // cannot take a script whole, an SqlError says so.
    virtual void runScript(const QString& script);

    virtual void begin();
    virtual void commit();
    virtual void rollback();
    // A transaction is open on the connection, whoever opened it (the host's own counts).
    virtual bool inTransaction() const = 0;

    void savepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    void releaseSavepoint(const QString& name);

    // Checks, right after a connection of our own opened, that it reaches a real database.
    virtual void verify() {}
    // The database is written from several workstations at once and a save is reported only
    // once it would survive a power cut: the engine is set so (once per connection, again after
    // a reconnect). Nothing where the server itself sees to it.
    virtual void shareWithWorkstations() {}

    // The server went away under the connection (restart, crash, network, a terminated
    // session): it still looks open on our side but no statement can run on it. Costs no round
    // trip: it reads only what the server already sent.
    virtual bool lost() { return false; }
    // Before the connection is opened again: whatever still reads from this one lets go of it
    // (a result still streaming keeps the rows it has and reports the loss when read further).
    virtual void abandon() {}

protected:
    explicit Connection(const SqlDialect& dialect)
        : m_dialect(dialect) {}
    void control(const QString& sql) { execute({sql, {}, {}}); }

private:
    const SqlDialect& m_dialect;
};

} // namespace norva::platform::db
