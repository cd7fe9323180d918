/*
 * Answers a server's password challenge for a role and makes the verifiers such answers are
 * checked against. Enabling a role takes two statements on one connection: the first fetches the
 * setting and the challenge, the second sends the proof computed from them. Proofs and verifiers
 * start from the same salted password, so a change to that derivation makes verifiers already
 * stored useless. The UTF-8 password, the salted password and the client key are overwritten once
 * the next value is derived.
 */
#include "platform/engines/postgres/PostgresRoleCheck.h"

#include "platform/engines/postgres/PostgresCursor.h"
#include "platform/sql/SqlError.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QVector>
#include <algorithm>

namespace norva::platform::db {

namespace {

// Fewer iterations than this would make a stolen verifier cheap to try passwords against; more
// than this is no verifier this program made.
constexpr int kMinIterations = 4096;
constexpr int kMaxIterations = 10000000;

// Clears a buffer that held key material before it is freed.
void wipe(QByteArray& bytes) {
    // begin() detaches, so the buffer must not be shared at this point: otherwise a fresh copy is
    // cleared and the shared bytes stay.
    std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
}

// Takes the key first, as SCRAM's formulas do; Qt's hash() takes the message first.
QByteArray hmac(const QByteArray& key, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

// PBKDF2-HMAC-SHA256 for one block (32 bytes, the length of every key here).
QByteArray saltedPassword(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    // The block number 1 as four big-endian bytes. The explicit length is needed because the first
    // byte is already a zero.
    mac.addData(QByteArray("\0\0\0\1", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    // The first round is done above, so 4096 iterations run this loop 4095 times. reset() drops
    // the message but keeps the key.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < out.size(); ++b)
            out[b] = char(out[b] ^ u[b]);
    }
    wipe(u);
    return out;
}

struct Setting {
    int iterations = 0;
    QByteArray salt;
};

Setting parseSetting(const QString& setting) {
    const int colon = setting.indexOf(QLatin1Char(':'));
    bool ok = false;
    Setting s;
    s.iterations = setting.left(colon).toInt(&ok);
    s.salt = QByteArray::fromBase64(setting.mid(colon + 1).toLatin1(),
                                    QByteArray::AbortOnBase64DecodingErrors);
    // "4096:c2FsdA==" gives 4096 and the salt "salt". Bad base64 decodes to an empty array, so the
    // empty-salt test catches it too; a count too large for int clears ok.
    if (colon < 0 || !ok || s.iterations < kMinIterations || s.iterations > kMaxIterations ||
        s.salt.isEmpty())
        throw SqlError(QStringLiteral("O servidor enviou um desafio da função inválido."));
    return s;
}

} // namespace

QString PostgresRoleCheck::proof(const QString& password, const QString& setting,
                                 const QString& challenge) {
    const Setting s = parseSetting(setting);
    QByteArray secret = password.toUtf8();
    QByteArray salted = saltedPassword(secret, s.salt, s.iterations);
    wipe(secret);
    QByteArray clientKey = hmac(salted, QByteArrayLiteral("Client Key"));
    wipe(salted);
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray signature = hmac(storedKey, challenge.toUtf8());
    // Shares clientKey's buffer until the first write below detaches it, so wiping clientKey
    // afterwards leaves the proof intact. Whoever holds storedKey can XOR the signature off again
    // and hash the result to check it.
    QByteArray proof = clientKey;
    for (int b = 0; b < proof.size(); ++b)
        proof[b] = char(proof[b] ^ signature[b]);
    wipe(clientKey);
    return QString::fromLatin1(proof.toHex());
}

void PostgresRoleCheck::enable(pg_conn* conn, const QString& roleLiteral, const QString& password) {
    QString setting;
    QString challenge;
    {
        // The block ends this cursor before the second statement runs on the same connection.
        PostgresCursor c(conn,
                         QStringLiteral("SELECT setting, challenge FROM NORVA.ROLE_CHALLENGE(%1)")
                             .arg(roleLiteral),
                         {});
        QVector<QVariant> row;
        if (!c.fetch(row) || row.size() < 2)
            throw SqlError(QStringLiteral("O servidor não enviou o desafio da função."));
        setting = row.at(0).toString();
        challenge = row.at(1).toString();
    }
    // A missing password still answers, so that the server alone refuses it.
    PostgresCursor::execute(conn,
                            QStringLiteral("SELECT NORVA.SET_ROLE_PROOF(%1, $1)").arg(roleLiteral),
                            {proof(password, setting, challenge)});
}

QString PostgresRoleCheck::verifier(const QString& password, int iterations) {
    // Keeps the count within what parseSetting() accepts: a request for 1000 becomes 4096.
    iterations = std::clamp(iterations, kMinIterations, kMaxIterations);
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt.size() / int(sizeof(quint32)));
    QByteArray secret = password.toUtf8();
    QByteArray salted = saltedPassword(secret, salt, iterations);
    wipe(secret);
    QByteArray clientKey = hmac(salted, QByteArrayLiteral("Client Key"));
    const QByteArray storedKey = QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256);
    const QByteArray serverKey = hmac(salted, QByteArrayLiteral("Server Key"));
    wipe(clientKey);
    wipe(salted);
    return QStringLiteral("SCRAM-SHA-256$%1:%2$%3:%4")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(storedKey.toBase64()),
             QString::fromLatin1(serverKey.toBase64()));
}

} // namespace norva::platform::db
