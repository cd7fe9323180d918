#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QtGlobal>

namespace norva::platform::db {

// The host hands the module an opaque, pointer-sized handle for its open connection. The value
// is the address of a host-owned object, used only as a key into Qt's process-wide connection
// registry (shared by the host and the module); it is never dereferenced, so a foreign or stale
// value is reported instead of crashing.
class HostHandle {
public:
    // Connection name under which the host registers the connection behind `handle`.
    static QString connectionName(quintptr handle);

    // The host's connection for `handle`; throws SqlError when the handle names no connection or
    // the connection is closed.
    static QSqlDatabase resolve(quintptr handle);
};

} // namespace norva::platform::db
