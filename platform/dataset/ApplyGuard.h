#pragma once

namespace norva::platform::db {

class Connection;

// Makes a run of statements all-or-nothing on the connection without touching the caller's
// transaction: inside one it sets a savepoint and goes back to it on failure; outside one it
// runs its own transaction (or a savepoint, where a savepoint opens one). Not done() when it goes
// out of scope means failure.
class ApplyGuard {
public:
    explicit ApplyGuard(Connection& connection);
    ~ApplyGuard();
    ApplyGuard(const ApplyGuard&) = delete;
    ApplyGuard& operator=(const ApplyGuard&) = delete;

    void done();

private:
    enum class Mode { Savepoint, OwnTransaction };

    Connection& m_conn;
    Mode m_mode;
    bool m_finished = false;
};

} // namespace norva::platform::db
