#include "platform/dataset/RowBuffer.h"

#include "platform/db/Cursor.h"
#include "platform/db/PackedRow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace norva::platform::db {

namespace {

// Blocks start small, so the many short queries of a screen stay cheap, and grow to a size that
// keeps the number of allocations for a big result low.
constexpr size_t kFirstBlock = 1024;
constexpr size_t kLargestBlock = 256 * 1024;
// Once a result holds this much, its further blocks are huge pages: each block is aligned to one
// and the kernel is asked to back it with one. Storing a million rows otherwise takes a page
// fault per 4 KiB page written, which was a large part of reading them all (more still under
// virtualisation); a huge page is one fault. The waste is at most one such block, on a result
// already larger than this.
constexpr size_t kHugePage = 2 * 1024 * 1024;
constexpr size_t kHugeBlocksFrom = 4 * 1024 * 1024;
// Waste below this is never worth copying the rows for.
constexpr size_t kTolerableWaste = 1024 * 1024;

} // namespace

void RowBuffer::FreeBlock::operator()(uchar* block) const {
    std::free(block);
}

RowBuffer::Block RowBuffer::allocateBlock(size_t size) {
    void* block = nullptr;
    if (size % kHugePage == 0) {
        block = std::aligned_alloc(kHugePage, size);
        if (block)
            madvise(block, size, MADV_HUGEPAGE); // only advice: 4 KiB pages if refused
    } else {
        block = std::malloc(size);
    }
    if (!block)
        throw std::bad_alloc();
    return Block(static_cast<uchar*>(block));
}

RowBuffer::RowBuffer() {
    clearRows();
}
RowBuffer::~RowBuffer() = default;

void RowBuffer::dropBlocks(size_t nextBlock) {
    m_blocks.clear();
    m_free = nullptr;
    m_freeBytes = 0;
    m_nextBlock = nextBlock;
    m_blockBytes = 0;
    m_wastedBytes = 0;
}

void RowBuffer::clearRows() {
    m_rows.clear();
    dropBlocks(kFirstBlock);
    m_once.clear();
    m_holdsOnce = false;
}

void RowBuffer::reset(std::unique_ptr<Cursor> cursor) {
    m_cursor = std::move(cursor);
    clearRows();
    m_rows.shrink_to_fit();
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

const uchar* RowBuffer::store(const uchar* packed, size_t bytes) {
    if (bytes > m_freeBytes) {
        const size_t size = std::max(m_nextBlock, bytes);
        m_blocks.push_back(allocateBlock(size));
        m_free = m_blocks.back().get();
        m_freeBytes = size;
        m_blockBytes += size;
        m_nextBlock =
            m_blockBytes >= kHugeBlocksFrom ? kHugePage : std::min(m_nextBlock * 2, kLargestBlock);
    }
    uchar* at = m_free;
    std::memcpy(at, packed, bytes);
    m_free += bytes;
    m_freeBytes -= bytes;
    return at;
}

const uchar* RowBuffer::store(const Row& values) {
    m_scratch.clear();
    PackedRow::pack(values, m_scratch);
    return store(m_scratch.data(), m_scratch.size());
}

void RowBuffer::release(const uchar* packed) {
    m_wastedBytes += PackedRow::byteSize(packed);
}

void RowBuffer::compactIfWasteful() {
    if (m_wastedBytes < kTolerableWaste || m_wastedBytes < (m_blockBytes - m_freeBytes) / 2)
        return;
    // The rows are copied out of the old blocks, which go once all are copied.
    std::vector<Block> old = std::move(m_blocks);
    dropBlocks(kLargestBlock);
    for (const uchar*& r : m_rows)
        r = store(r, PackedRow::byteSize(r));
}

bool RowBuffer::fetch() {
    if (!m_cursor)
        return false;
    // A read-once buffer reuses its one row, so a read-once loop allocates almost nothing; the
    // cursor leaves it untouched at the end.
    bool got = false;
    m_scratch.clear();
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
        m_rows.push_back(store(m_scratch.data(), m_scratch.size()));
    }
    return true;
}

QVariant RowBuffer::value(int row, int column) const {
    if (row < 0 || row >= size())
        return {};
    if (m_readOnce)
        return m_once.value(column);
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
    m_rows.insert(m_rows.begin() + at, store(values));
}

void RowBuffer::remove(int at) {
    if (m_readOnce || at < 0 || at >= size())
        return;
    release(m_rows[size_t(at)]);
    m_rows.erase(m_rows.begin() + at);
    compactIfWasteful();
}

size_t RowBuffer::memoryUsed() const {
    return m_blockBytes + m_rows.capacity() * sizeof(const uchar*);
}

} // namespace norva::platform::db
