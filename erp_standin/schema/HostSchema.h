#pragma once

#include <QString>

struct sqlite3;
class QSqlDatabase;

namespace norva::platform::db {
class Connection;
}

namespace norva::erp_standin {

// The host ERP's database objects the module relies on (tables, view, sequence, packages),
// created by the host; the module never creates schema objects.
class HostSchema {
public:
    static int latestVersion();

    // Registers the host's SQL functions (packages, Oracle built-ins, session state) on every
    // SQLite connection the process opens from now on, whoever opens it (Qt's driver, the host
    // or the module). Idempotent. Connections opened before get them from ensure().
    static void installSqliteFunctions();
    // Registers them on one open connection (idempotent per connection).
    static void registerSqliteFunctions(sqlite3* db);

    // Brings the database to the latest schema version (creating it when empty) in one
    // transaction, serialised between workstations creating it at the same time; a second call
    // finds the version row and does nothing. Throws platform::db::SqlError on failure (also for
    // an engine the host has no schema for), leaving the database as it was.
    static void ensure(platform::db::Connection& c);
    // The same on an open Qt connection; on SQLite, one opened before installSqliteFunctions()
    // gets the host's functions first.
    static void ensure(const QSqlDatabase& db);
    // The schema version the database holds (0 when it has none).
    static int version(platform::db::Connection& c);
    static int version(const QSqlDatabase& db);

    // Demo data for a first run: one company, cities, postal codes, a user without
    // restrictions and two delivery locations. Only when the company table is empty.
    static void seedDemoData(sqlite3* db);
    // Those demo rows as SQLite statements.
    static QString demoDataSql();

    // The password that "SET ROLE <role> IDENTIFIED BY ..." must give. Comes from a deployment
    // setting; an empty password removes the role (every SET ROLE of it then fails).
    static void setRolePassword(const QString& role, const QString& password);
    // Whether the engine's server keeps the role's password (NORVA.DEFINE_ROLE_PASSWORD takes
    // its hash); otherwise the host's SQL functions keep it in this process (setRolePassword).
    static bool keepsRolePasswordOnServer(const platform::db::Connection& c);
    // Reads NORVA_ROLE_PASSWORD (role NORVA_USER) from the environment, when set.
    static void loadRolePasswordFromEnvironment();
    // Reads "database/role_password" (role NORVA_USER) from an INI settings file. The file must
    // belong to the user running the program and be readable by them only; otherwise it is
    // refused (returns false) and nothing is read.
    static bool loadRolePasswordFromSettings(const QString& iniPath);

    // Moves the server clock (SYSDATE) away from the workstation's, in seconds.
    static void setServerClockOffset(qint64 seconds);

    // The sqlite3 handle under a QSQLITE connection, or nullptr for any other driver.
    static sqlite3* handleOf(const QSqlDatabase& db);
};

} // namespace norva::erp_standin
