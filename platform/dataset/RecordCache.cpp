/*
 * Keeps two records of the edits to a dataset: entries, with the net change per row, and steps,
 * with every post and delete in order. Entries follow their rows as indexes shift; steps keep the
 * index they were logged with.
 */
#include "platform/dataset/RecordCache.h"

#include <algorithm>

namespace norva::platform::db {

const RecordCache::Entry* RecordCache::find(int row) const {
    // Deleted entries share row -1, so a negative row must match none of them.
    for (const Entry& e : m_entries)
        if (e.row == row && row >= 0)
            return &e;
    return nullptr;
}

RecordCache::Entry* RecordCache::findMutable(int row) {
    return const_cast<Entry*>(find(row));
}

void RecordCache::recordPost(int row, bool inserted, const Row& before) {
    m_steps.push_back({inserted ? UpdateKind::Insert : UpdateKind::Modify, row, before});
    if (inserted) {
        m_entries.push_back({UpdateKind::Insert, row, {}});
        return;
    }
    if (findMutable(row))
        return; // already an insert or a modify: it keeps its kind and its values as read
    m_entries.push_back({UpdateKind::Modify, row, before});
}

void RecordCache::recordDelete(int row, const Row& before) {
    m_steps.push_back({UpdateKind::Delete, row, before});
    Entry* e = findMutable(row);
    if (e && e->kind == UpdateKind::Insert) {
        // Never reached the database: nothing to apply.
        m_entries.erase(m_entries.begin() + (e - m_entries.data()));
    } else if (e) {
        // The entry keeps its values as read; `before` may already contain a posted edit.
        e->kind = UpdateKind::Delete;
        e->row = -1;
    } else {
        m_entries.push_back({UpdateKind::Delete, -1, before});
    }
}

// A row inserted at 3 moves an entry at 3 to 4; deleted entries stay at -1.
void RecordCache::shiftForInsert(int row) {
    for (Entry& e : m_entries)
        if (e.row >= row)
            ++e.row;
}

void RecordCache::shiftForRemove(int row) {
    for (Entry& e : m_entries)
        if (e.row > row)
            --e.row;
}

void RecordCache::clear() {
    m_entries.clear();
    m_steps.clear();
}

} // namespace norva::platform::db
