#pragma once

#include "platform/dataset/DataSetState.h"
#include "platform/dataset/RowFollower.h"

#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace norva::platform::db {

// The changes a dataset with cached updates holds in memory: one entry per changed row, in the
// order the rows were first changed, with the row's values as read; and the log of every posted
// step, so that cancelling restores the rows exactly as read. Entries refer to rows by their
// index in the dataset's buffer and move with them (the rows tell it, as one of their followers).
class RecordCache : public RowFollower {
public:
    using Row = QVector<QVariant>;

    struct Entry {
        UpdateKind kind;
        int row;      // index in the buffer; -1 for a deleted row
        Row original; // values as read; empty for an inserted row
    };
    struct Step {
        UpdateKind kind;
        int row;
        Row before; // the row's values before the step (empty for an insert)
    };

    bool isEmpty() const { return m_entries.empty(); }
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::vector<Step>& steps() const { return m_steps; }
    const Entry* find(int row) const;

    // A row was posted: `before` are its values before this edit (empty for a new row). A
    // posted new row is `inserted`.
    void recordPost(int row, bool inserted, const Row& before);
    // The row at `row` is being deleted; `before` are its values. The rows after it move up when
    // it leaves the buffer.
    void recordDelete(int row, const Row& before);
    // Rows at or after `row` moved one place down / up. A removed row's entry is not touched.
    void shiftForInsert(int row) override;
    void shiftForRemove(int row) override;

    void clear();

private:
    Entry* findMutable(int row);

    std::vector<Entry> m_entries;
    std::vector<Step> m_steps;
};

} // namespace norva::platform::db
