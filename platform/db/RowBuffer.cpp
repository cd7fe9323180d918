#include "platform/db/RowBuffer.h"

#include "platform/db/Cursor.h"

namespace norva::platform::db {

RowBuffer::RowBuffer() = default;
RowBuffer::~RowBuffer() = default;

void RowBuffer::reset(std::unique_ptr<Cursor> cursor) {
    m_cursor = std::move(cursor);
    m_rows.clear();
    m_passed = 0;
}

bool RowBuffer::fetch() {
    if (!m_cursor)
        return false;
    // A read-once buffer reuses its one row; the cursor leaves it untouched at the end.
    const bool reuse = m_readOnce && !m_rows.isEmpty();
    Row fresh;
    Row& row = reuse ? m_rows.first() : fresh;
    bool got = false;
    try {
        got = m_cursor->fetch(row);
    } catch (...) {
        m_cursor.reset();
        throw;
    }
    if (!got) {
        // The statement is finished; release it now rather than when the buffer goes.
        m_cursor.reset();
        return false;
    }
    if (reuse)
        ++m_passed;
    else
        m_rows.append(std::move(fresh));
    return true;
}

QVariant RowBuffer::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).value(column);
}

RowBuffer::Row RowBuffer::row(int row) const {
    return m_rows.value(row);
}

void RowBuffer::setValue(int row, int column, const QVariant& value) {
    if (row >= 0 && row < m_rows.size() && column >= 0 && column < m_rows.at(row).size())
        m_rows[row][column] = value;
}

void RowBuffer::setRow(int row, const Row& values) {
    if (row >= 0 && row < m_rows.size())
        m_rows[row] = values;
}

void RowBuffer::insert(int at, const Row& values) {
    m_rows.insert(at, values);
}

void RowBuffer::remove(int at) {
    m_rows.remove(at);
}

} // namespace norva::platform::db
