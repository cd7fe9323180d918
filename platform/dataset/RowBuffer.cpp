#include "platform/dataset/RowBuffer.h"

#include "platform/db/Cursor.h"
#include "platform/db/PackedRow.h"

#include <algorithm>

namespace norva::platform::db {

namespace {

// Waste below this is never worth copying the rows for.
constexpr size_t kTolerableWaste = 1024 * 1024;

} // namespace

RowBuffer::RowBuffer() {
    clearRows();
}
RowBuffer::~RowBuffer() = default;

void RowBuffer::clearRows() {
    m_rows.clear();
    m_blocks.drop(RowBlocks::kFirstBlock);
    m_wastedBytes = 0;
    m_once.clear();
    m_holdsOnce = false;
}

void RowBuffer::reset(std::unique_ptr<Cursor> cursor) {
    m_cursor = std::move(cursor);
    clearRows();
    m_passed = 0;
}

void RowBuffer::reset(std::unique_ptr<Cursor> cursor, const Row& first) {
    reset(std::move(cursor));
    if (m_readOnce) {
        m_once = first;
        m_holdsOnce = true;
    } else {
        m_rows.push_back(store(first));
    }
}

const uchar* RowBuffer::store(const Row& values) {
    m_blocks.clear();
    PackedRow::pack(values, m_blocks);
    return m_blocks.take();
}

void RowBuffer::release(const uchar* packed) {
    m_wastedBytes += PackedRow::byteSize(packed);
}

void RowBuffer::compactIfWasteful() {
    if (m_wastedBytes < kTolerableWaste || m_wastedBytes < m_blocks.usedBytes() / 2)
        return;
    // The rows are copied out of the old blocks, which go once all are copied.
    const std::vector<RowBlocks::Block> old = m_blocks.drop(RowBlocks::kLargestBlock);
    m_wastedBytes = 0;
    for (size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r] = m_blocks.store(m_rows[r], PackedRow::byteSize(m_rows[r]));
}

bool RowBuffer::fetch() {
    if (!m_cursor)
        return false;
    // A read-once buffer reuses its one row, so a read-once loop allocates almost nothing; the
    // cursor leaves it untouched at the end. What a failed read left half-packed is dropped here.
    bool got = false;
    m_blocks.clear();
    try {
        got = m_readOnce ? m_cursor->fetch(m_once) : m_cursor->fetchInto(m_sink);
    } catch (...) {
        m_cursor.reset();
        throw;
    }
    if (!got) {
        // The statement is finished; release it now rather than when the buffer goes.
        m_cursor.reset();
        return false;
    }
    if (m_readOnce) {
        if (m_holdsOnce)
            ++m_passed;
        m_holdsOnce = true;
    } else {
        m_rows.push_back(m_blocks.take());
    }
    return true;
}

QVariant RowBuffer::packedValue(int row, int column) const {
    if (row < 0 || row >= size())
        return {};
    return PackedRow::value(m_rows[size_t(row)], column);
}

RowBuffer::Row RowBuffer::row(int row) const {
    if (row < 0 || row >= size())
        return {};
    if (m_readOnce)
        return m_once;
    return PackedRow::unpack(m_rows[size_t(row)]);
}

void RowBuffer::setValue(int row, int column, const QVariant& value) {
    if (m_readOnce || row < 0 || row >= size())
        return;
    Row values = this->row(row);
    if (column < 0 || column >= values.size())
        return;
    values[column] = value;
    setRow(row, values);
}

void RowBuffer::setRow(int row, const Row& values) {
    if (m_readOnce || row < 0 || row >= size())
        return;
    release(m_rows[size_t(row)]);
    m_rows[size_t(row)] = store(values);
    compactIfWasteful();
}

void RowBuffer::insert(int at, const Row& values) {
    if (m_readOnce)
        return;
    at = std::clamp(at, 0, size());
    m_rows.insert(size_t(at), store(values));
}

void RowBuffer::remove(int at) {
    if (m_readOnce || at < 0 || at >= size())
        return;
    release(m_rows[size_t(at)]);
    m_rows.erase(size_t(at));
    compactIfWasteful();
}

size_t RowBuffer::memoryUsed() const {
    return m_blocks.blockBytes() + m_rows.memoryUsed();
}

} // namespace norva::platform::db
