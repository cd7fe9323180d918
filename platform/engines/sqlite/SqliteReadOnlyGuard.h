#pragma once

#include <QString>

struct sqlite3;

namespace norva::platform::db {

// While it lives, every statement prepared on the connection may only read: SQLite's authorizer
// denies each write, schema change, transaction, pragma and attachment, and every function that
// is not a reading function of the engine, of the server's dialect or of the host's session
// getters. The check is made when a statement is prepared, so the guard lives only as long as
// one prepare.
class SqliteReadOnlyGuard {
public:
    explicit SqliteReadOnlyGuard(sqlite3* db);
    ~SqliteReadOnlyGuard();
    SqliteReadOnlyGuard(const SqliteReadOnlyGuard&) = delete;
    SqliteReadOnlyGuard& operator=(const SqliteReadOnlyGuard&) = delete;

    // What was denied while the guard lived, for the message ("função X", "gravação"); empty
    // when nothing was.
    const QString& denied() const { return m_denied; }

    // A function a read-only statement may call; the name in any case.
    static bool isAllowedFunction(const QString& name);

private:
    static int authorize(void* self, int action, const char* a, const char* b, const char* db,
                         const char* trigger);

    sqlite3* m_db;
    QString m_denied;
};

} // namespace norva::platform::db
