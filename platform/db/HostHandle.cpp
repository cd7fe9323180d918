#include "platform/db/HostHandle.h"

#include "platform/db/SqlError.h"

namespace norva::platform::db {

QString HostHandle::connectionName(quintptr handle) {
    return QStringLiteral("norva.host.%1").arg(handle, 0, 16);
}

QSqlDatabase HostHandle::resolve(quintptr handle) {
    if (handle == 0)
        throw SqlError(QStringLiteral("Handle de conexão do banco de dados inválido (nulo)."));
    const QString name = connectionName(handle);
    if (!QSqlDatabase::contains(name))
        throw SqlError(QStringLiteral("Handle de conexão do banco de dados desconhecido: 0x%1.")
                           .arg(handle, 0, 16));
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (!db.isOpen())
        throw SqlError(QStringLiteral("A conexão do banco de dados do handle 0x%1 está fechada.")
                           .arg(handle, 0, 16));
    return db;
}

} // namespace norva::platform::db
