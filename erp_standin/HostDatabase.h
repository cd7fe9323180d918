#pragma once

#include "platform/dataset/Database.h"

#include <QSqlDatabase>
#include <QString>
#include <memory>

namespace norva::erp_standin {

// The ERP's own database connection: opened by the host, with the host schema created on first
// use (and a demo company seeded), published under a handle that the module adopts. When the
// server drops the connection, the next statement of the host or of the module opens it again
// under the same handle (with libpq's several servers, on whichever is the primary now) and
// puts back the session's user and company.
class HostDatabase {
public:
    // `location` is an SQLite file (created when missing) or a PostgreSQL connection string (URI
    // or key=value words).
    explicit HostDatabase(const QString& location);
    ~HostDatabase();
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    std::uintptr_t handle() const { return std::uintptr_t(this); }
    QSqlDatabase connection() const { return m_db; }
    // The same connection as the engine runs it (statements, transactions, scripts), through
    // the host's own database component.
    norva::platform::db::Connection& engine() { return m_host->connection(); }
    // The location as it may be shown or stored: a connection string without its password.
    const QString& location() const { return m_location; }
    // The alias of the host's own database component: one per connection, so that several host
    // connections (workstations, benchmarks on two databases) live in one process.
    QString alias() const { return QStringLiteral("NorvaHost_%1").arg(handle(), 0, 16); }

    // Creates the host schema when absent and seeds the demo company into an empty database.
    void prepare(const QString& seedDirectory);

    // The rows the module reads at DBSync ("*BDE*<name>" = value), replacing earlier ones.
    void writeSessionRows(int language, int company);
    // The role password of the deployment settings (NORVA_ROLE_PASSWORD), for SET ROLE.
    void loadRolePassword();
    void setUserRights(const QString& user, bool noInsert, bool noUpdate, bool noDelete);
    void setSessionUser(const QString& user);
    // The workstation the history of the session's changes names.
    void setWorkstation(const QString& name);
    // Deletes the change history older than the configured retention (years; none keeps it
    // for ever); returns how many rows went.
    int applyHistoryRetention();
    void setCompany(int company);

    // How long a lost connection is tried again before the user is told the server is
    // unreachable (a standby takes a few seconds to become the primary).
    void setReconnectPatience(int milliseconds) { m_reconnectPatienceMs = milliseconds; }

    // Runs an Oracle-dialect statement through the host's own database component.
    void exec(const QString& sql, const QVariantList& params = {});

private:
    QString shownLocation() const;
    void replaceSessionRows(int language, int company);
    // The host's side of a reconnect (see HostHandle): open the connection again, and put back
    // what the lost session carried.
    void reopen();
    void restoreSession();

    QString m_location;
    // The server name the session rows give the module ("SERVER NAME"), without a password.
    QString m_serverName;
    QSqlDatabase m_db;
    std::unique_ptr<norva::platform::db::Database> m_host;
    int m_reconnectPatienceMs = 15000;
    QString m_sessionUser;
    QString m_sessionWorkstation;
    int m_sessionCompany = 0;
};

} // namespace norva::erp_standin
