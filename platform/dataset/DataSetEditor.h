#pragma once

#include "platform/dataset/DataSetState.h"

#include <QVariant>
#include <QVector>

namespace norva::platform::db {

class CachedUpdates;
class Query;
class RowSet;

// The editing side of a query: the state of its current row (browse, edit, insert), the row as
// it was when the edit began, which fields were assigned, and the operations that change rows.
// A posted or deleted row goes to the query's cached updates, or to the database at once when
// the query has none. The query owns one and delegates its editing calls to it; the editor
// works on the query's rows through their public side and calls the query's handlers.
class DataSetEditor {
public:
    using Row = QVector<QVariant>;

    DataSetEditor(Query& query, RowSet& rows, CachedUpdates& updates)
        : m_q(query)
        , m_rows(rows)
        , m_updates(updates) {}
    DataSetEditor(const DataSetEditor&) = delete;
    DataSetEditor& operator=(const DataSetEditor&) = delete;

    DataSetState state() const { return m_state; }
    bool editing() const {
        return m_state == DataSetState::Edit || m_state == DataSetState::Insert;
    }
    bool modified() const { return m_modified; }
    bool fieldModified(int index) const { return m_blobModified.value(index, false); }
    // Browse state with no edit under way, for a dataset of `fieldCount` fields (opening and
    // closing); no signal.
    void reset(int fieldCount);

    void edit();
    void insert();
    void post();
    void cancel();
    void deleteRecord();
    void checkBrowseMode();
    void setFieldValue(int index, const QVariant& value);
    QVariant fieldOldValue(int index) const;

private:
    void setState(DataSetState s);
    void clearEdit();
    void requireEditable() const;
    void requireEditing() const;

    Query& m_q;
    RowSet& m_rows;
    CachedUpdates& m_updates;
    DataSetState m_state = DataSetState::Browse;
    bool m_modified = false;
    Row m_saved; // the row as it was when edit started
    QVector<bool> m_blobModified;
};

} // namespace norva::platform::db
