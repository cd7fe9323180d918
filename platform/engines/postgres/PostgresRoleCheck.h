#pragma once

#include <QString>

struct pg_conn;

namespace norva::platform::db {

// Enables a password-protected role on the host's PostgreSQL schema without the password ever
// reaching the server, in the manner of SCRAM-SHA-256: the server keeps a verifier (salt,
// iteration count, StoredKey, ServerKey), hands out the salt, the count and a one-time challenge
// for this session, and gets back a proof that only someone who knows the password can make.
// Neither the stored verifier nor what a statement log records (the challenge, the proof) answers
// another challenge.
class PostgresRoleCheck {
public:
    // `roleLiteral` is the role name as an SQL string literal. Throws SqlError with the server's
    // refusal (unknown role, wrong password, too many wrong ones); the password is never part of
    // a message.
    static void enable(pg_conn* conn, const QString& roleLiteral, const QString& password);
    // The verifier of `password` with a new random salt, in the form the server stores
    // ("SCRAM-SHA-256$<iterations>:<salt>$<StoredKey>:<ServerKey>", base64).
    static QString verifier(const QString& password, int iterations = 4096);
    // The proof for `challenge` given the server's "<iterations>:<salt>" setting, in hex.
    static QString proof(const QString& password, const QString& setting, const QString& challenge);
};

} // namespace norva::platform::db
