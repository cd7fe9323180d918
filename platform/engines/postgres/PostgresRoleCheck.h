#pragma once

#include <QString>

struct pg_conn;

namespace norva::platform::db {

// Enables a password-protected role on the host's PostgreSQL schema without the password ever
// reaching the server: the server hands out the salt of the role's bcrypt hash and a one-time
// challenge for this session, and gets back an HMAC of the challenge keyed by the hash. What a
// statement log records (salt, challenge, proof) cannot be replayed and does not hold the
// password.
class PostgresRoleCheck {
public:
    // `roleLiteral` is the role name as an SQL string literal. Throws SqlError with the server's
    // refusal (unknown role, wrong password); the password is never part of a message.
    static void enable(pg_conn* conn, const QString& roleLiteral, const QString& password);
    // The bcrypt hash of `password` with a new random salt, in the form the server stores.
    static QString hash(const QString& password);
};

} // namespace norva::platform::db
