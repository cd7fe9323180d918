#pragma once

#include "platform/dataset/DataSetState.h"
#include "platform/dataset/RecordCache.h"

#include <QPointer>
#include <QVariant>
#include <QVector>

namespace norva::platform::db {

class Query;
class RowSet;
class UpdateSql;

// How a query's posted and deleted rows reach the database: through its update object, at once
// or, with cached updates on, kept in memory (with the values as read) until applied, committed
// or cancelled. The query owns one and delegates to it.
class CachedUpdates {
public:
    using Row = QVector<QVariant>;

    // The cached changes follow `rows` as rows are inserted and removed.
    CachedUpdates(Query& query, RowSet& rows);
    CachedUpdates(const CachedUpdates&) = delete;
    CachedUpdates& operator=(const CachedUpdates&) = delete;

    // Cached updates on or off; off is refused while changes are pending.
    void setEnabled(bool on);
    bool enabled() const { return m_enabled; }
    void setUpdateObject(UpdateSql* update);
    UpdateSql* updateObject() const;
    // Something can write the changes.
    bool writable() const;

    bool pending() const { return !m_cache.isEmpty(); }
    RecordCache& cache() { return m_cache; }
    const RecordCache& cache() const { return m_cache; }

    // Runs the update object's statement for one change at once, as one unit.
    void applyOne(UpdateKind kind, const Row& values, const Row& original);
    // Runs the update object's statement for every cached change, in the order the rows were
    // changed, as one unit; on failure nothing of it stays and the cache is as it was.
    void apply();
    // Gives the query's rows back as read and forgets the changes; the caller places the
    // current row and tells the controls.
    void revert();
    void clear() { m_cache.clear(); }

private:
    UpdateSql& requireUpdateObject() const;

    Query& m_q;
    RowSet& m_rows;
    bool m_enabled = false;
    QPointer<UpdateSql> m_updateObject;
    RecordCache m_cache;
};

} // namespace norva::platform::db
