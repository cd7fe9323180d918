#pragma once

#include "platform/dataset/Bookmark.h"
#include "platform/dataset/RowBuffer.h"
#include "platform/dataset/RowSetObserver.h"

#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace norva::platform::db {

class Cursor;
class RowFollower;

// A dataset's rows as its controls see them: the rows read so far, the current row, the bof and
// eof flags, the marks that follow rows, and what tells the controls about all of it (its
// observer).
//
// Contract:
// - Rows are numbered from 0 in the order of the buffer (see RowBuffer). current() is -1 exactly
//   when there is no current row; otherwise it is a row of the buffer.
// - eof() is true when there are no rows or a move went past the last row; bof() is true when a
//   move went before the first row, at the first row after open() and first(), and when there
//   are no rows. A move that lands on a row clears the flag of the other end.
// - Moves read from the cursor as far as they need, and say so: Fetched once for a call that
//   read rows, then Current when another row became current. A read-once set's next()
//   sends neither: it serves a loop over every row, which no control shows.
// - insertRow() and removeRow() keep every mark and follower on its row: marks on rows after the
//   place move with them, a mark on a removed row stops being valid (row() -1). They announce
//   themselves to the controls (about to, then done), with the rows and marks already moved by
//   the time "done" is sent. They leave the current row's index alone: the caller places it
//   (placeAt(), placeAfterRemoval(), placeNear()). restoreInserted() and restoreRemoved() do the
//   same without a word, for a change being taken back as a whole (the caller sends one Reset
//   afterwards).
// - setValue() and setRow() change values only; the caller announces them (notifyField(),
//   notifyRow()), since it alone knows when a change is complete.
// - The observer hears nothing while the controls are disabled; enabling them again (the last of
//   nested disables) sends Reset, State and Current once.
// - open() and close() send nothing: the dataset announces opening and closing itself.
//
// The observer is one call a change, not a signal connection: a dataset is made for every
// lookup and routine call, and connecting ten signals cost more than the rest of making one.
class RowSet {
public:
    using Row = QVector<QVariant>;

    // `observer` (none: nobody) must outlive the row set.
    explicit RowSet(RowSetObserver* observer = nullptr)
        : m_observer(observer) {}
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    // --- Opening and closing ----------------------------------------------------------------
    // Drops every row and mark and reads from now on from `cursor`; `first` is the row already
    // read from it (none: the result is empty and the cursor is dropped). The first row, if any,
    // becomes current.
    void open(std::unique_ptr<Cursor> cursor, const Row* first, bool readOnce);
    // Drops every row; every mark stops being valid; no current row.
    void close();

    // --- Rows -------------------------------------------------------------------------------
    int size() const { return m_buffer.size(); }
    bool isEmpty() const { return m_buffer.isEmpty(); }
    // Rows a read-once set has passed and no longer holds.
    int passed() const { return m_buffer.passed(); }
    bool readOnce() const { return m_readOnce; }
    bool canFetch() const { return m_buffer.canFetch(); }
    // Null outside the rows.
    QVariant value(int row, int column) const { return m_buffer.value(row, column); }
    // Null without a current row.
    QVariant currentValue(int column) const { return m_buffer.value(m_current, column); }
    const QVariant* currentHeld(int column) const { return m_buffer.heldValue(m_current, column); }
    // A copy of a row's values; empty outside the rows.
    Row row(int row) const { return m_buffer.row(row); }
    // Reads up to `count` more rows; the number read.
    int fetch(int count);
    // Reads every row left.
    void fetchAll();
    // The bytes held for the rows, for measuring.
    size_t memoryUsed() const { return m_buffer.memoryUsed(); }

    // --- The current row --------------------------------------------------------------------
    int current() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // To the first row (none when empty), bof set. The caller refuses a read-once set that has
    // passed rows.
    void first();
    // To the next row, reading it when needed; at the end eof is set and nothing changes.
    void next();
    // To the row before; at the first row bof is set and nothing changes.
    void prior();
    // Reads every row and goes to the last one, eof set.
    void last();
    // To `row`, reading up to it when needed; false (and nothing moves) when there is no such
    // row.
    bool moveTo(int row);
    // Makes `row` current without reading or a word: a new row just inserted there.
    void placeAt(int row);
    // After the row at `row` was removed: the row that took its place becomes current (read
    // from the cursor when the removed row was the last read), else the new last row.
    void placeAfterRemoval(int row);
    // After the rows were restored as a whole: `row` if it is still a row, else the nearest.
    void placeNear(int row);

    // --- Changing rows ----------------------------------------------------------------------
    void setValue(int row, int column, const QVariant& value) {
        m_buffer.setValue(row, column, value);
    }
    void setRow(int row, const Row& values) { m_buffer.setRow(row, values); }
    void insertRow(int at, const Row& values);
    void removeRow(int at);
    void restoreInserted(int at);
    void restoreRemoved(int at, const Row& values);
    // `follower` moves with the rows from now on; the caller keeps it alive as long as this.
    void addFollower(RowFollower* follower) { m_followers.push_back(follower); }

    // --- Marks ------------------------------------------------------------------------------
    // A mark on the current row; null when there is none.
    Bookmark bookmark();
    bool bookmarkValid(const Bookmark& b) const { return b.row() >= 0 && b.row() < size(); }
    // Makes the marked row current; false when the mark is no longer valid.
    bool gotoBookmark(const Bookmark& b);

    // --- Telling the controls ---------------------------------------------------------------
    void disableControls() { ++m_disableCount; }
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }
    void notifyCurrent() { send(RowSetObserver::Change::Current); }
    void notifyState() { send(RowSetObserver::Change::State); }
    void notifyField(int column) { send(RowSetObserver::Change::Field, column); }
    void notifyRow(int row) { send(RowSetObserver::Change::Row, row); }
    void notifyReset() { send(RowSetObserver::Change::Reset); }

private:
    void send(RowSetObserver::Change change, int row = -1) {
        if (m_observer && !controlsDisabled())
            m_observer->rowSetChanged(change, row);
    }
    void notifyFetched(int before);
    void shiftForInsert(int at);
    void shiftForRemove(int at);

    RowBuffer m_buffer;
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_readOnce = false;
    int m_disableCount = 0;
    std::vector<std::weak_ptr<int>> m_marks;
    std::vector<RowFollower*> m_followers;
    RowSetObserver* m_observer;
};

} // namespace norva::platform::db
