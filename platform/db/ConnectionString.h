#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QSqlDatabase;

namespace norva::platform::db {

// A PostgreSQL connection string, key=value words ("host=a,b port=5432 dbname=erp
// target_session_attrs=read-write") or a URI ("postgres://user:pass@host:port/db?sslmode=..."),
// read by libpq's own parser, so that every form libpq accepts (several hosts, percent-encoded
// or quoted values, a service or password file) means here what it means to libpq. The secrets,
// the password and the client key's (sslpassword), are kept apart: they go to the connection and
// nowhere else.
class ConnectionString {
public:
    // Whether `text` is meant as a PostgreSQL connection string: a postgres:// or postgresql://
    // URI, or key=value words.
    static bool isPostgres(const QString& text);
    // Throws SqlError when libpq refuses the text; the message never repeats the text (it may
    // hold a password).
    static ConnectionString parse(const QString& text);

    // The value of a key as libpq read it (empty when not given).
    QString value(const QString& key) const;
    // A password or the client key's password is given.
    bool hasPassword() const { return !m_password.isEmpty() || !m_sslPassword.isEmpty(); }
    // The options given, in libpq's order, without the secrets.
    const QList<QPair<QString, QString>>& options() const { return m_options; }
    // key=value words that connect to the same place, without the secrets: what may be shown,
    // stored or passed on.
    QString withoutPassword() const;
    // Sets a QPSQL connection up from it. Throws SqlError for a value Qt's driver cannot carry.
    void applyTo(QSqlDatabase& db) const;

private:
    QList<QPair<QString, QString>> m_options;
    QString m_password;
    QString m_sslPassword;
};

} // namespace norva::platform::db
