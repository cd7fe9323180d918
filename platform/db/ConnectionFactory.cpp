#include "platform/db/ConnectionFactory.h"

#include "platform/db/OracleConnection.h"
#include "platform/db/PostgresConnection.h"
#include "platform/db/SqlError.h"
#include "platform/db/SqliteConnection.h"

#include <QRegularExpression>
#include <QUrl>
#include <libpq-fe.h>

namespace norva::platform::db {

namespace {

bool isUrl(const QString& server) {
    return server.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
           server.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive);
}

// libpq's "keyword=value" form. An Oracle TNS descriptor starts with a parenthesis.
bool isKeywords(const QString& server) {
    static const QRegularExpression first(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return first.match(server).hasMatch();
}

QString quotedValue(const QString& value) {
    if (!value.isEmpty() && !value.contains(QLatin1Char(' ')) &&
        !value.contains(QLatin1Char('\'')) && !value.contains(QLatin1Char('\\')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

bool ConnectionFactory::isPostgres(const QString& server) {
    return isUrl(server) || isKeywords(server);
}

QString ConnectionFactory::shown(const QString& server) {
    if (isUrl(server)) {
        QUrl url(server);
        if (url.password().isEmpty())
            return server;
        url.setPassword(QString());
        return url.toString();
    }
    if (!isKeywords(server))
        return server;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(server.toUtf8().constData(), &error);
    if (!options) {
        // Unreadable: nothing of it is shown, since the password could be anywhere in it.
        PQfreemem(error);
        return QStringLiteral("(cadeia de conexão inválida)");
    }
    QStringList kept;
    for (PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val && qstrcmp(o->keyword, "password") != 0)
            kept << QString::fromUtf8(o->keyword) + QLatin1Char('=') +
                        quotedValue(QString::fromUtf8(o->val));
    PQconninfoFree(options);
    return kept.join(QLatin1Char(' '));
}

QSqlDatabase ConnectionFactory::addDatabase(const QString& server, const QString& connectionName) {
    QSqlDatabase db;
    if (server.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        // A URI in read-write mode, so that a missing file is an error instead of a new,
        // empty database.
        db.setDatabaseName(QUrl::fromLocalFile(server.mid(7)).toString() +
                           QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else if (isKeywords(server)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        // Qt's driver hands its connect options to libpq as they are.
        db.setConnectOptions(server);
    } else if (isUrl(server)) {
        const QUrl url(server);
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        db.setHostName(url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        db.setPassword(url.password());
    } else {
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
