#pragma once

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace norva::platform::db {

class Connection;

// The one place that knows which engines exist: it makes the Qt connection for a server name
// and wraps an open Qt connection in its engine's implementation.
class ConnectionFactory {
public:
    // A new, unopened Qt connection registered under `connectionName` for a server name of the
    // connection parameters: "sqlite:<file>" (an existing file), a PostgreSQL connection string
    // (URI or key=value words, see ConnectionString; a password it carries is used), or else an
    // Oracle TNS name.
    static QSqlDatabase addDatabase(const QString& server, const QString& connectionName);
    // The engine's implementation over an open Qt connection; throws SqlError for a driver we
    // have no engine for.
    static std::unique_ptr<Connection> create(const QSqlDatabase& db);
};

} // namespace norva::platform::db
