#include "platform/engines/sqlite/SqliteConnection.h"

#include "platform/engines/sqlite/SqliteCursor.h"
#include "platform/engines/sqlite/SqliteDialect.h"
#include "platform/engines/sqlite/SqliteOracleFunctions.h"
#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

#include <QHash>
#include <QPointer>
#include <QScopeGuard>
#include <QSqlDriver>
#include <sqlite3.h>

namespace norva::platform::db {

namespace {

sqlite3* driverHandle(const QSqlDriver* driver) {
    const QVariant h = driver ? driver->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(h.constData());
    return nullptr;
}

// Statements an import or a save runs: a few, each for every row.
constexpr qsizetype kMostKept = 32;

} // namespace

class SqliteConnection::Kept {
public:
    Kept(sqlite3* handle, QSqlDriver* driver)
        : m_handle(handle)
        , m_driver(driver) {}
    ~Kept() {
        handleOpen();
        drop();
    }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;

    void start() { m_keeping = true; }
    // Frees the idle statements; a running one is freed when its cursor ends.
    void stop() {
        m_keeping = false;
        handleOpen();
        drop();
    }
    // Statements are kept while the transaction begun here is open; one that ended by other
    // means (a COMMIT run as a statement) ends the keeping too.
    bool keeping() {
        if (!m_keeping)
            return false;
        if (handleOpen() && sqlite3_get_autocommit(m_handle) == 0)
            return true;
        stop();
        return false;
    }
    // A cursor on a kept statement when one is idle, else on a new one kept after it ends.
    static std::unique_ptr<SqliteCursor> cursor(const std::shared_ptr<Kept>& self,
                                                const EngineStatement& st) {
        SqliteCursor::Prepared p;
        const auto it = self->m_idle.find(st.sql);
        if (it != self->m_idle.end()) {
            p = std::move(*it);
            self->m_idle.erase(it);
        } else {
            p = SqliteCursor::prepare(self->m_handle, st.sql);
            ++self->m_live;
        }
        return std::make_unique<SqliteCursor>(
            self->m_handle, std::move(p), st.values,
            [self](SqliteCursor::Prepared& done) { self->giveBack(done); });
    }
    // Runs a statement that returns no rows on its kept preparation, without a cursor: a bulk
    // change runs the same few for every row. A run that calls back into here (a function of
    // the statement's) or a full keep runs through a cursor instead.
    static int execute(const std::shared_ptr<Kept>& self, const EngineStatement& st) {
        if (self->m_running)
            return cursor(self, st)->execute();
        auto it = self->m_idle.find(st.sql);
        if (it == self->m_idle.end()) {
            if (self->m_idle.size() >= kMostKept)
                return cursor(self, st)->execute();
            it = self->m_idle.insert(st.sql, SqliteCursor::prepare(self->m_handle, st.sql));
            ++self->m_live;
        }
        self->m_running = true;
        const auto done = qScopeGuard([&] { self->m_running = false; });
        return SqliteCursor::run(self->m_handle, *it, st.values);
    }
    // Whether the handle is still the driver's open connection. When the host closed it while
    // statements of ours were not finalized, SQLite refused that close and left the connection
    // open, with its transaction and its file: it is closed here, at the latest when the last
    // of them is finalized.
    bool handleOpen() {
        if (m_closed)
            return false;
        if (m_driver && m_driver->isOpen() && driverHandle(m_driver) == m_handle)
            return true;
        m_closed = true;
        m_keeping = false;
        if (m_live > 0) {
            // Before our statements go: the last one finalized ends a closed connection, and
            // another component's statements may already have been the last.
            sqlite3_close_v2(m_handle);
            drop();
        }
        return false;
    }

private:
    void giveBack(SqliteCursor::Prepared& p) {
        // Not while a kept statement runs in place: its entry must stay where it is.
        if (!m_running && handleOpen() && keeping() && m_idle.size() < kMostKept &&
            !m_idle.contains(p.sql)) {
            m_idle.insert(p.sql, std::move(p));
            return;
        }
        sqlite3_finalize(p.stmt);
        p.stmt = nullptr;
        --m_live;
    }
    void drop() {
        for (SqliteCursor::Prepared& p : m_idle)
            sqlite3_finalize(p.stmt);
        m_live -= m_idle.size();
        m_idle.clear();
    }

    sqlite3* m_handle;
    QPointer<QSqlDriver> m_driver;
    bool m_keeping = false;
    bool m_closed = false;
    bool m_running = false;
    // Statements prepared here and not finalized: idle or running.
    qsizetype m_live = 0;
    QHash<QString, SqliteCursor::Prepared> m_idle;
};

SqliteConnection::SqliteConnection(const QSqlDatabase& db)
    : Connection(sqliteDialect())
    , m_db(db) {
    m_handle = driverHandle(db.driver());
    if (!m_handle)
        throw SqlError(QStringLiteral("A conexão SQLite não oferece seu handle nativo."));
    // What the translator writes in place of the server's operators must exist on every
    // connection, the host's schema or not.
    const int rc = SqliteOracleFunctions::registerOn(m_handle);
    if (rc != SQLITE_OK)
        throw SqlError(QStringLiteral("Não foi possível registrar as funções do banco: %1")
                           .arg(QString::fromUtf8(sqlite3_errstr(rc))));
    m_kept = std::make_shared<Kept>(m_handle, db.driver());
    m_locks = SqliteLockWatch(m_handle);
    m_locks.check();
}

SqliteConnection::~SqliteConnection() {
    m_kept->stop();
}

bool SqliteConnection::isOpen() const {
    // Asked after a failure: a close by the host that SQLite refused is completed here.
    return m_kept->handleOpen();
}

std::unique_ptr<Cursor> SqliteConnection::cursor(const EngineStatement& st) {
    if (m_kept->keeping())
        return Kept::cursor(m_kept, st);
    return std::make_unique<SqliteCursor>(m_handle, st.sql, st.values);
}

std::unique_ptr<Cursor> SqliteConnection::readOnlyCursor(const EngineStatement& st) {
    // Never kept: the read-only guard works when the statement is prepared.
    return std::make_unique<SqliteCursor>(m_handle, st.sql, st.values, true);
}

int SqliteConnection::execute(const EngineStatement& st) {
    if (m_kept->keeping())
        return Kept::execute(m_kept, st);
    SqliteCursor c(m_handle, st.sql, st.values);
    return c.execute();
}

void SqliteConnection::runScript(const QString& script) {
    char* error = nullptr;
    if (sqlite3_exec(m_handle, script.toUtf8().constData(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(m_handle));
        sqlite3_free(error);
        throw SqlError(message);
    }
}

void SqliteConnection::begin() {
    m_locks.check();
    Connection::begin();
    m_kept->start();
}

void SqliteConnection::commit() {
    // In WAL mode SQLite goes on writing into a database file that was removed or renamed under
    // the open connection: the commit succeeds into a file nobody will open again, and the save
    // is lost when the connection closes. Such a commit is refused, with the text SQLite itself
    // gives for a moved file in rollback-journal mode, so the caller rolls the transaction back.
    int moved = 0;
    if (sqlite3_file_control(m_handle, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        throw SqlError(QStringLiteral("attempt to write a readonly database: the database file "
                                      "was moved or removed while open"));
    m_locks.check();
    m_kept->stop();
    Connection::commit();
}

void SqliteConnection::rollback() {
    m_kept->stop();
    // SQLite refuses a ROLLBACK outside a transaction; an error may already have ended it.
    if (inTransaction())
        Connection::rollback();
}

bool SqliteConnection::inTransaction() const {
    return sqlite3_get_autocommit(m_handle) == 0;
}

void SqliteConnection::verify() {
    execute({QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, {}});
}

void SqliteConnection::shareWithWorkstations() {
    runScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
    m_locks.check();
}

void SqliteConnection::abandon() {
    m_kept->stop();
}

} // namespace norva::platform::db
