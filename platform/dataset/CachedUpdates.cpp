/*
 * Carries changed rows from a query's buffer to the database through the query's update object.
 * With caching on, changes gather in the cache until apply() sends them in one guarded run or
 * revert() undoes them in the buffer; applyOne() sends a single change at once. apply() leaves the
 * cache filled, so the caller clears it once the work is to stand.
 */
#include "platform/dataset/CachedUpdates.h"

#include "platform/dataset/ApplyGuard.h"
#include "platform/dataset/Database.h"
#include "platform/dataset/Query.h"
#include "platform/dataset/RowSet.h"
#include "platform/dataset/UpdateSql.h"
#include "platform/sql/SqlError.h"

namespace norva::platform::db {

CachedUpdates::CachedUpdates(Query& query, RowSet& rows)
    : m_q(query)
    , m_rows(rows) {
    // Cached entries refer to rows by index, so the cache must hear of rows inserted or removed.
    m_rows.addFollower(&m_cache);
}

void CachedUpdates::setEnabled(bool on) {
    if (!on && pending())
        throw SqlError(QStringLiteral("Há alterações pendentes no conjunto de dados; grave-as ou "
                                      "cancele-as antes de desligar a atualização em memória."));
    m_enabled = on;
}

void CachedUpdates::setUpdateObject(UpdateSql* update) {
    m_updateObject = update;
}

UpdateSql* CachedUpdates::updateObject() const {
    return m_updateObject.data();
}

bool CachedUpdates::writable() const {
    return m_enabled || m_updateObject;
}

UpdateSql& CachedUpdates::requireUpdateObject() const {
    if (!m_updateObject)
        throw SqlError(QStringLiteral("O conjunto de dados não tem objeto de atualização para "
                                      "gravar as alterações."));
    return *m_updateObject;
}

void CachedUpdates::applyOne(UpdateKind kind, const Row& values, const Row& original) {
    UpdateSql& update = requireUpdateObject();
    ApplyGuard guard(m_q.database().connection());
    update.apply(kind, m_q, values, original);
    guard.done();
}

void CachedUpdates::apply() {
    if (m_cache.isEmpty())
        return;
    UpdateSql& update = requireUpdateObject();
    ApplyGuard guard(m_q.database().connection());
    if (update.beforeApply())
        update.beforeApply()();
    for (const RecordCache::Entry& e : m_cache.entries()) {
        // An entry with a negative row has no row in the buffer; its original values then serve as
        // the values too.
        const Row values = e.row >= 0 ? m_rows.row(e.row) : e.original;
        // An insert has no earlier values, so it gets a row of nulls as wide as the field list.
        const Row original = e.kind == UpdateKind::Insert ? Row(m_q.fieldCount()) : e.original;
        update.apply(e.kind, m_q, values, original);
    }
    guard.done();
}

void CachedUpdates::revert() {
    const std::vector<RecordCache::Step> steps = m_cache.steps();
    // Backwards, because each step was made on the result of the earlier ones: with steps A to B
    // and B to C on one row, going forwards would end at B.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        switch (it->kind) {
        case UpdateKind::Insert:
            m_rows.restoreInserted(it->row);
            break;
        case UpdateKind::Modify:
            m_rows.setRow(it->row, it->before);
            break;
        case UpdateKind::Delete:
            m_rows.restoreRemoved(it->row, it->before);
            break;
        }
    }
    m_cache.clear();
}

} // namespace norva::platform::db
