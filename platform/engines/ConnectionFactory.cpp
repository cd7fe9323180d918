/*
 * Chooses the engine in two steps: addDatabase picks a Qt driver from the form of the server name,
 * and create picks the Connection class from that driver's name. The caller opens the connection
 * in between. A new engine needs a branch in both, with the same driver name.
 */
#include "platform/engines/ConnectionFactory.h"

#include "platform/db/ConnectionString.h"
#include "platform/engines/oracle/OracleConnection.h"
#include "platform/engines/postgres/PostgresConnection.h"
#include "platform/engines/sqlite/SqliteConnection.h"
#include "platform/sql/SqlError.h"

#include <QUrl>

namespace norva::platform::db {

QSqlDatabase ConnectionFactory::addDatabase(const QString& server, const QString& connectionName) {
    QSqlDatabase db;
    if (server.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // A URI in read-write mode, so that a missing file is an error instead of a new,
        // empty database.
        db.setDatabaseName(QUrl::fromLocalFile(server.mid(7)).toString() +
                           QStringLiteral("?mode=rw"));
        // Without the URI option SQLite would take the whole string, mode included, as a plain
        // file name. The timeout lets a statement wait up to 5000 ms for a lock.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (ConnectionString::isPostgres(server)) {
        const ConnectionString parsed = ConnectionString::parse(server);
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        parsed.applyTo(db);
    } else {
        // This is the fallback: a name that matches neither form above is handed to Oracle
        // unchecked, and a mistyped one fails only on opening.
        db = QSqlDatabase::addDatabase(QStringLiteral("QOCI"), connectionName);
        db.setDatabaseName(server);
    }
    return db;
}

std::unique_ptr<Connection> ConnectionFactory::create(const QSqlDatabase& db) {
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE"))
        return std::make_unique<SqliteConnection>(db);
    if (driver == QLatin1String("QPSQL"))
        return std::make_unique<PostgresConnection>(db);
    if (driver == QLatin1String("QOCI"))
        return std::make_unique<OracleConnection>(db);
    throw SqlError(
        QStringLiteral("O driver de banco de dados \"%1\" não é suportado.").arg(driver));
}

} // namespace norva::platform::db
