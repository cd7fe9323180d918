#include "platform/engines/postgres/PostgresRoleCheck.h"

#include "platform/engines/postgres/PostgresCursor.h"
#include "platform/sql/SqlError.h"

#include <QMessageAuthenticationCode>
#include <QVector>
#include <crypt.h>
#include <cstring>
#include <memory>

namespace norva::platform::db {

namespace {

// libcrypt's bcrypt, the same algorithm the server's pgcrypto uses for 'bf' salts. The work
// area holds the password: it is cleared before it is freed.
QByteArray bcrypt(const QByteArray& password, const QByteArray& setting) {
    auto data = std::make_unique<crypt_data>();
    std::memset(data.get(), 0, sizeof(crypt_data));
    const char* out = crypt_r(password.constData(), setting.constData(), data.get());
    QByteArray result = out && out[0] != '*' ? QByteArray(out) : QByteArray();
    std::memset(data.get(), 0, sizeof(crypt_data));
    if (result.isEmpty())
        throw SqlError(QStringLiteral("Não foi possível calcular o hash da senha da função."));
    return result;
}

} // namespace

void PostgresRoleCheck::enable(pg_conn* conn, const QString& roleLiteral, const QString& password) {
    QString setting;
    QString challenge;
    {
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
    const QByteArray key = bcrypt(password.toUtf8(), setting.toLatin1());
    const QByteArray proof =
        QMessageAuthenticationCode::hash(challenge.toUtf8(), key, QCryptographicHash::Sha256)
            .toHex();
    PostgresCursor::execute(conn,
                            QStringLiteral("SELECT NORVA.SET_ROLE_PROOF(%1, $1)").arg(roleLiteral),
                            {QString::fromLatin1(proof)});
}

QString PostgresRoleCheck::hash(const QString& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2a$", 10, nullptr, 0, setting, sizeof setting))
        throw SqlError(QStringLiteral("Não foi possível gerar o sal da senha da função."));
    return QString::fromLatin1(bcrypt(password.toUtf8(), setting));
}

} // namespace norva::platform::db
