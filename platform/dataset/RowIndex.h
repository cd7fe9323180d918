#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <vector>

namespace norva::platform::db {

// Where each row of a buffer is kept, by row number. The pointers are held in chunks of a fixed
// size: reading a million rows never copies the ones already read, as one array that doubles
// would (a copy that touched fresh memory twice the size of the index each time). The first
// chunk starts small and doubles up to the chunk size, so a short result takes little memory.
class RowIndex {
public:
    RowIndex() = default;
    RowIndex(const RowIndex&) = delete;
    RowIndex& operator=(const RowIndex&) = delete;

    size_t size() const { return m_size; }
    const uchar*& operator[](size_t i) { return m_chunks[i >> kShift][i & kMask]; }
    const uchar* operator[](size_t i) const { return m_chunks[i >> kShift][i & kMask]; }

    void push_back(const uchar* row) {
        if (m_size == m_capacity)
            grow();
        (*this)[m_size++] = row;
    }
    // The rows from `at` on move one place on.
    void insert(size_t at, const uchar* row);
    // The rows after `at` move one place back.
    void erase(size_t at);
    // Forgets every row and gives back the memory.
    void clear();

    // Bytes held for the index.
    size_t memoryUsed() const { return m_capacity * sizeof(const uchar*); }

private:
    static constexpr int kShift = 16;
    static constexpr size_t kChunk = size_t(1) << kShift;
    static constexpr size_t kMask = kChunk - 1;
    static constexpr size_t kFirstChunk = 16;

    void grow();

    std::vector<std::unique_ptr<const uchar*[]>> m_chunks;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

} // namespace norva::platform::db
