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
    // connection parameters: "sqlite:<file>" (an existing file), "postgres://host[:port]/db"
    // (user and password, when the URL carries them, are taken from it), libpq's own
    // "keyword=value ..." string (read by libpq itself: several servers in "host=a,b" with
    // "target_session_attrs=read-write" reach whichever is the primary now), or else an Oracle
    // TNS name.
    static QSqlDatabase addDatabase(const QString& server, const QString& connectionName);
    // A server name of PostgreSQL's: a URL or libpq's keyword string.
    static bool isPostgres(const QString& server);
    // The server name as it may be shown or stored: without its password.
    static QString shown(const QString& server);
    // The engine's implementation over an open Qt connection; throws SqlError for a driver we
    // have no engine for.
    static std::unique_ptr<Connection> create(const QSqlDatabase& db);
};

} // namespace norva::platform::db
