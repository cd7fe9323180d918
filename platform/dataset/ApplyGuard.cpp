/*
 * Brackets a run of statements on one connection: the constructor opens a savepoint or a
 * transaction, done() keeps the work, and the destructor undoes it otherwise.
 */
#include "platform/dataset/ApplyGuard.h"

#include "platform/db/Connection.h"
#include "platform/sql/SqlDialect.h"

namespace norva::platform::db {

namespace {

const QString kSavepoint = QStringLiteral("norva_apply");

} // namespace

ApplyGuard::ApplyGuard(Connection& connection)
    : m_conn(connection) {
    m_mode = connection.dialect().savepointOpensTransaction || connection.inTransaction()
                 ? Mode::Savepoint
                 : Mode::OwnTransaction;
    if (m_mode == Mode::Savepoint)
        m_conn.savepoint(kSavepoint);
    else
        m_conn.begin();
}

ApplyGuard::~ApplyGuard() {
    if (m_finished)
        return;
    try {
        if (m_mode == Mode::Savepoint) {
            m_conn.rollbackToSavepoint(kSavepoint);
            // Going back to a savepoint leaves it standing, so it is released as well.
            m_conn.releaseSavepoint(kSavepoint);
        } else {
            m_conn.rollback();
        }
    } catch (...) {
        // The failure that brought us here is the one the caller must see.
    }
}

void ApplyGuard::done() {
    if (m_mode == Mode::Savepoint)
        m_conn.releaseSavepoint(kSavepoint);
    else
        m_conn.commit();
    // Set last: when the release or the commit throws, the destructor still rolls back.
    m_finished = true;
}

} // namespace norva::platform::db
