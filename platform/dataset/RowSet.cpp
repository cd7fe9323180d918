/*
 * Keeps the current row, the bof and eof flags and the marks in step with the rows in m_buffer,
 * which the moves fill from the cursor as they need. Inserting or removing a row changes the
 * buffer first, then the marks, then the followers, so all agree when the observer hears that it
 * is done. A mark is a shared int, held weakly here, that is rewritten in place; -1 means its row
 * is gone.
 */
#include "platform/dataset/RowSet.h"

#include "platform/dataset/RowFollower.h"
#include "platform/db/Cursor.h"

#include <algorithm>

namespace norva::platform::db {

void RowSet::open(std::unique_ptr<Cursor> cursor, const Row* first, bool readOnce) {
    close();
    m_readOnce = readOnce;
    // Must come before the reset below, which puts `first` in the read-once slot or packs it into
    // the blocks depending on this mode.
    m_buffer.setReadOnce(readOnce);
    if (first)
        m_buffer.reset(std::move(cursor), *first);
    m_current = first ? 0 : -1;
    m_bof = true;
    m_eof = !first;
}

void RowSet::close() {
    for (const std::weak_ptr<int>& w : m_marks)
        if (const std::shared_ptr<int> b = w.lock())
            *b = -1;
    m_marks.clear();
    m_buffer.reset();
    m_current = -1;
    m_eof = m_bof = true;
}

int RowSet::fetch(int count) {
    int got = 0;
    while (got < count && m_buffer.fetch())
        ++got;
    if (got > 0)
        send(RowSetObserver::Change::Fetched);
    return got;
}

void RowSet::fetchAll() {
    const int before = m_buffer.size();
    while (m_buffer.fetch()) {
    }
    notifyFetched(before);
}

void RowSet::first() {
    m_bof = true;
    m_eof = m_buffer.isEmpty();
    m_current = m_buffer.isEmpty() ? -1 : 0;
    notifyCurrent();
}

void RowSet::next() {
    if (m_eof)
        return;
    if (m_readOnce) {
        if (m_buffer.fetch()) {
            m_current = 0;
            m_bof = false;
        } else {
            m_eof = true;
        }
        return;
    }
    const int before = m_buffer.size();
    // Short-circuits: the cursor is read only when the current row is the last one held. On
    // failure m_current stays on that row.
    if (m_current + 1 >= m_buffer.size() && !m_buffer.fetch()) {
        m_eof = true;
        return;
    }
    ++m_current;
    m_bof = false;
    notifyFetched(before);
    notifyCurrent();
}

void RowSet::prior() {
    m_eof = false;
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    --m_current;
    notifyCurrent();
}

void RowSet::last() {
    const int before = m_buffer.size();
    while (m_buffer.fetch()) {
    }
    m_eof = true;
    m_bof = m_buffer.isEmpty();
    m_current = m_readOnce ? (m_buffer.isEmpty() ? -1 : 0) : m_buffer.size() - 1;
    notifyFetched(before);
    notifyCurrent();
}

bool RowSet::moveTo(int row) {
    if (row < 0)
        return false;
    const int before = m_buffer.size();
    while (row >= m_buffer.size() && m_buffer.fetch()) {
    }
    notifyFetched(before);
    if (row >= m_buffer.size())
        return false;
    const bool moved = row != m_current;
    m_current = row;
    m_bof = row == 0;
    m_eof = false;
    if (moved)
        notifyCurrent();
    return true;
}

void RowSet::placeAt(int row) {
    m_current = row;
    m_bof = m_eof = false;
}

void RowSet::placeAfterRemoval(int row) {
    const int before = m_buffer.size();
    // With rows 0 to 4 read and row 4 removed, this tries to read a new row 4. If the cursor has
    // ended, row 3 becomes current.
    if (row >= m_buffer.size())
        m_buffer.fetch();
    notifyFetched(before);
    m_current = row < m_buffer.size() ? row : m_buffer.size() - 1;
    m_bof = m_current <= 0;
    m_eof = m_buffer.isEmpty();
}

void RowSet::placeNear(int row) {
    // The order of min and max matters when empty: the upper bound is then -1 and wins, giving no
    // current row. With 5 rows, 7 becomes 4.
    m_current = std::min(std::max(row, 0), m_buffer.size() - 1);
    m_bof = m_current <= 0;
    m_eof = m_buffer.isEmpty();
}

void RowSet::shiftForInsert(int at) {
    for (const std::weak_ptr<int>& w : m_marks)
        if (const std::shared_ptr<int> b = w.lock(); b && *b >= at)
            ++*b;
    for (RowFollower* f : m_followers)
        f->shiftForInsert(at);
}

void RowSet::shiftForRemove(int at) {
    for (const std::weak_ptr<int>& w : m_marks) {
        const std::shared_ptr<int> b = w.lock();
        // Also skips marks already at -1. For a removal at 3, a mark on 2 stays, 3 becomes -1 and
        // 5 becomes 4.
        if (!b || *b < at)
            continue;
        *b = *b == at ? -1 : *b - 1;
    }
    for (RowFollower* f : m_followers)
        f->shiftForRemove(at);
}

void RowSet::insertRow(int at, const Row& values) {
    send(RowSetObserver::Change::AboutToInsert, at);
    m_buffer.insert(at, values);
    shiftForInsert(at);
    send(RowSetObserver::Change::Inserted, at);
}

void RowSet::removeRow(int at) {
    send(RowSetObserver::Change::AboutToRemove, at);
    m_buffer.remove(at);
    shiftForRemove(at);
    send(RowSetObserver::Change::Removed, at);
}

void RowSet::restoreInserted(int at) {
    m_buffer.remove(at);
    shiftForRemove(at);
}

// Marks that the removal set to -1 stay invalid; only those on later rows move back.
void RowSet::restoreRemoved(int at, const Row& values) {
    m_buffer.insert(at, values);
    shiftForInsert(at);
}

Bookmark RowSet::bookmark() {
    if (m_current < 0)
        return {};
    // Drops entries whose bookmarks are all gone, so the list does not grow with every call.
    std::erase_if(m_marks, [](const std::weak_ptr<int>& w) { return w.expired(); });
    auto row = std::make_shared<int>(m_current);
    m_marks.push_back(row);
    return Bookmark(std::move(row));
}

bool RowSet::gotoBookmark(const Bookmark& b) {
    if (!bookmarkValid(b))
        return false;
    m_current = b.row();
    m_bof = m_current == 0;
    m_eof = false;
    notifyCurrent();
    return true;
}

void RowSet::enableControls() {
    // An unmatched call is ignored, so the count never goes below zero. It must reach zero before
    // the sends, which are silent otherwise.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    send(RowSetObserver::Change::Reset);
    send(RowSetObserver::Change::State);
    send(RowSetObserver::Change::Current);
}

// Compares sizes, so a read-once buffer, which stays at one row however many it reads, reports
// nothing here.
void RowSet::notifyFetched(int before) {
    if (m_buffer.size() != before)
        send(RowSetObserver::Change::Fetched);
}

} // namespace norva::platform::db
