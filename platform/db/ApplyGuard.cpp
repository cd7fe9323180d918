#include "ApplyGuard.h"

#include "Database.h"
#include "SqlError.h"

#include <QSqlError>
#include <QSqlQuery>
#include <sqlite3.h>

namespace platform::db {

ApplyGuard::ApplyGuard(Database& db)
    : m_db(db) {
    // SQLite's savepoints also work outside a transaction (they open one); the servers only
    // take them inside one.
    m_mode = db.engine() == Engine::SQLite || db.inTransaction() ? Mode::Savepoint
                                                                 : Mode::OwnTransaction;
    if (m_mode == Mode::Savepoint) {
        control("SAVEPOINT norva_apply");
    } else {
        QSqlDatabase q = db.qtDatabase();
        if (!q.transaction())
            throw SqlError(q.lastError().text());
    }
}

ApplyGuard::~ApplyGuard() {
    if (m_finished)
        return;
    try {
        if (m_mode == Mode::Savepoint) {
            control("ROLLBACK TO SAVEPOINT norva_apply");
            if (m_db.engine() != Engine::Oracle)
                control("RELEASE SAVEPOINT norva_apply");
        } else {
            m_db.qtDatabase().rollback();
        }
    } catch (...) {
        // The failure that brought us here is the one the caller must see.
    }
}

void ApplyGuard::done() {
    if (m_mode == Mode::Savepoint) {
        if (m_db.engine() != Engine::Oracle)
            control("RELEASE SAVEPOINT norva_apply");
    } else {
        QSqlDatabase q = m_db.qtDatabase();
        if (!q.commit())
            throw SqlError(q.lastError().text());
    }
    m_finished = true;
}

void ApplyGuard::control(const char* sql) {
    if (m_db.engine() == Engine::SQLite) {
        char* err = nullptr;
        if (sqlite3_exec(m_db.sqliteHandle(), sql, nullptr, nullptr, &err) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(m_db.sqliteHandle()));
            sqlite3_free(err);
            throw SqlError(msg);
        }
        return;
    }
    QSqlQuery q(m_db.qtDatabase());
    if (!q.exec(QString::fromLatin1(sql)))
        throw SqlError(q.lastError().text());
}

} // namespace platform::db
