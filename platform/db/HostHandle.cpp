#include "platform/db/HostHandle.h"

#include "platform/sql/SqlError.h"

#include <QHash>

namespace norva::platform::db {

namespace {

// Handles live on the user-interface thread, as every connection of the host does.
QHash<quintptr, HostHandle::Reconnect>& reconnects() {
    static QHash<quintptr, HostHandle::Reconnect> table;
    return table;
}

} // namespace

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

void HostHandle::publishReconnect(quintptr handle, Reconnect how) {
    reconnects().insert(handle, std::move(how));
}

void HostHandle::withdrawReconnect(quintptr handle) {
    reconnects().remove(handle);
}

const HostHandle::Reconnect* HostHandle::reconnect(quintptr handle) {
    const auto it = reconnects().constFind(handle);
    return it == reconnects().constEnd() ? nullptr : &it.value();
}

} // namespace norva::platform::db
