#include "platform/dataset/RowIndex.h"

#include <algorithm>
#include <cstring>

namespace norva::platform::db {

void RowIndex::grow() {
    if (m_capacity < kChunk) {
        // The first chunk, doubling.
        const size_t capacity = m_capacity == 0 ? kFirstChunk : m_capacity * 2;
        auto bigger = std::make_unique_for_overwrite<const uchar*[]>(capacity);
        if (m_size > 0)
            std::memcpy(bigger.get(), m_chunks[0].get(), m_size * sizeof(const uchar*));
        if (m_chunks.empty())
            m_chunks.push_back(std::move(bigger));
        else
            m_chunks[0] = std::move(bigger);
        m_capacity = capacity;
        return;
    }
    m_chunks.push_back(std::make_unique_for_overwrite<const uchar*[]>(kChunk));
    m_capacity += kChunk;
}

void RowIndex::insert(size_t at, const uchar* row) {
    if (at >= m_size) {
        push_back(row);
        return;
    }
    push_back(nullptr);
    // Chunk by chunk from the end: each moves its part on by one and takes in the last row of
    // the chunk before it.
    for (size_t c = (m_size - 1) >> kShift;; --c) {
        const size_t first = c << kShift;
        const size_t from = std::max(at, first) - first;
        const size_t end = std::min(m_size, first + kChunk) - first;
        const uchar** chunk = m_chunks[c].get();
        std::memmove(chunk + from + 1, chunk + from, (end - from - 1) * sizeof(const uchar*));
        if (first <= at)
            break;
        chunk[0] = m_chunks[c - 1][kMask];
    }
    (*this)[at] = row;
}

void RowIndex::erase(size_t at) {
    if (at >= m_size)
        return;
    // Chunk by chunk from `at`: each moves its part back by one and takes in the first row of
    // the chunk after it.
    for (size_t c = at >> kShift; (c << kShift) < m_size; ++c) {
        const size_t first = c << kShift;
        const size_t from = std::max(at, first) - first;
        const size_t end = std::min(m_size, first + kChunk) - first;
        const uchar** chunk = m_chunks[c].get();
        std::memmove(chunk + from, chunk + from + 1, (end - from - 1) * sizeof(const uchar*));
        if (first + kChunk < m_size)
            chunk[kMask] = m_chunks[c + 1][0];
    }
    --m_size;
}

void RowIndex::clear() {
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_size = 0;
    m_capacity = 0;
}

} // namespace norva::platform::db
