#pragma once

#include <QString>

struct sqlite3;

namespace norva::erp_standin {

// The host's packages, Oracle built-ins and session state as SQLite functions, registered on
// each connection (see HostSchema::installSqliteFunctions).
class SqliteHostFunctions {
public:
    // Registers everything on `db` unless it already is; returns an SQLite result code.
    static int registerOn(sqlite3* db);
    static bool isRegistered(sqlite3* db);

    // Process-wide settings of the host.
    static void setRolePassword(const QString& role, const QString& password);
    static void setClockOffsetSeconds(qint64 seconds);
    static qint64 clockOffsetSeconds();
};

} // namespace norva::erp_standin
