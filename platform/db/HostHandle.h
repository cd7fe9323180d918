#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace norva::platform::db {

// The host hands the module an opaque, pointer-sized handle for its open connection. The value
// is the address of a host-owned object, used only as a key into Qt's process-wide connection
// registry (shared by the host and the module); it is never dereferenced, so a foreign or stale
// value is reported instead of crashing.
//
// When the server goes away, the handle stays the same: the host opens its connection again
// under the same name, so every component that adopted the handle finds the new connection
// behind the old handle. The host says how it does that with publishReconnect(); whoever meets
// the lost connection first (the host or the module) asks for it through Database, which lets
// every adopter of the handle go of the old connection first and take the new one afterwards.
class HostHandle {
public:
    // Connection name under which the host registers the connection behind `handle`.
    static QString connectionName(quintptr handle);

    // The host's connection for `handle`; throws SqlError when the handle names no connection or
    // the connection is closed.
    static QSqlDatabase resolve(quintptr handle);

    // How the host brings its connection back. `reopen` opens the connection behind `handle`
    // again under the same name, trying for as long as the host finds reasonable, and throws
    // SqlError with a message for the user when the server stays unreachable. `restore` then
    // puts back the state the host's session carried (user, company...), running statements
    // through the adopters, which already hold the new connection.
    struct Reconnect {
        std::function<void()> reopen;
        std::function<void()> restore;
    };
    static void publishReconnect(quintptr handle, Reconnect how);
    static void withdrawReconnect(quintptr handle);
    // How the host reconnects `handle`; nullptr when it published nothing.
    static const Reconnect* reconnect(quintptr handle);
};

} // namespace norva::platform::db
