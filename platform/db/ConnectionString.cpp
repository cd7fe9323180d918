#include "platform/db/ConnectionString.h"

#include "platform/db/LibPq.h"
#include "platform/sql/SqlError.h"

#include <QRegularExpression>
#include <QSqlDatabase>

namespace norva::platform::db {

namespace {

// A value as libpq reads it inside single quotes.
QString quoted(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

bool ConnectionString::isPostgres(const QString& text) {
    static const QRegularExpression words(QStringLiteral("^\\s*[A-Za-z_]+\\s*="));
    return text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive) ||
           text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           words.match(text).hasMatch();
}

ConnectionString ConnectionString::parse(const QString& text) {
    char* error = nullptr;
    PQconninfoOption* options = libPq().PQconninfoParse(text.toUtf8().constData(), &error);
    if (!options) {
        // libpq's message may quote a piece of the text, password included.
        libPq().PQfreemem(error);
        throw SqlError(QStringLiteral("A cadeia de conexão PostgreSQL é inválida."));
    }
    ConnectionString result;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString val = QString::fromUtf8(o->val);
        if (key == QLatin1String("password"))
            result.m_password = val;
        else if (key == QLatin1String("sslpassword"))
            result.m_sslPassword = val;
        else
            result.m_options.append({key, val});
    }
    libPq().PQconninfoFree(options);
    return result;
}

QString ConnectionString::value(const QString& key) const {
    if (key == QLatin1String("password"))
        return m_password;
    if (key == QLatin1String("sslpassword"))
        return m_sslPassword;
    for (const auto& [k, v] : m_options) {
        if (k == key)
            return v;
    }
    return {};
}

QString ConnectionString::withoutPassword() const {
    QStringList words;
    for (const auto& [k, v] : m_options)
        words.append(k + QLatin1Char('=') + quoted(v));
    return words.join(QLatin1Char(' '));
}

void ConnectionString::applyTo(QSqlDatabase& db) const {
    // Qt's driver takes these as its connect options and turns every ';' into a blank: the
    // options go quoted, and a value with ';' cannot travel that way.
    QList<QPair<QString, QString>> options = m_options;
    // The driver has no place of its own for the client key's password.
    if (!m_sslPassword.isEmpty())
        options.append({QStringLiteral("sslpassword"), m_sslPassword});
    QStringList words;
    for (const auto& [k, v] : options) {
        if (v.contains(QLatin1Char(';')))
            throw SqlError(
                QStringLiteral("O valor de \"%1\" na cadeia de conexão não pode conter ';'.")
                    .arg(k));
        words.append(k + QLatin1Char('=') + quoted(v));
    }
    db.setConnectOptions(words.join(QLatin1Char(';')));
    // What the driver also reports back (for messages and the handle's users).
    db.setHostName(value(QStringLiteral("host")));
    db.setDatabaseName(value(QStringLiteral("dbname")));
    db.setUserName(value(QStringLiteral("user")));
    if (hasPassword())
        db.setPassword(m_password);
}

} // namespace norva::platform::db
