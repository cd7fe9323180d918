#pragma once

#include "platform/db/PackedRow.h"

#include <memory>
#include <vector>

namespace norva::platform::db {

// The large blocks a buffer keeps its packed rows in, and the bytes a row is packed into: the
// free end of the last block, so that a cursor packs each row where it is kept, with no copy.
// A row that does not fit in what is left of a block moves, as far as it is written, to a new
// block; the end it leaves is not used again.
//
// Blocks start small, so the many short queries of a screen stay cheap, and grow; past a few
// megabytes each block is a huge page (see allocate()).
class RowBlocks : public PackedRow::Bytes {
public:
    struct Free {
        void operator()(uchar* block) const;
    };
    using Block = std::unique_ptr<uchar[], Free>;

    RowBlocks();

    // The row packed since the last take() (or clear()): kept where it is from now on.
    const uchar* take() {
        const uchar* row = data();
        keep();
        return row;
    }
    // A copy of `bytes` bytes at `packed`, kept.
    const uchar* store(const uchar* packed, size_t bytes);
    // Forgets every block and gives them to the caller (the rows in them stay readable while it
    // holds them); the next block holds `nextBlock` bytes.
    std::vector<Block> drop(size_t nextBlock);

    // Bytes of every block.
    size_t blockBytes() const { return m_blockBytes; }
    // Bytes of the blocks that hold rows or were left unused at their end.
    size_t usedBytes() const { return m_blockBytes - (capacity() - size()); }

    // Memory of `size` bytes for rows; a multiple of a huge page is aligned to one and the
    // kernel is asked to back it with them. Throws std::bad_alloc.
    static Block allocate(size_t size);

    static constexpr size_t kFirstBlock = 1024;
    static constexpr size_t kLargestBlock = 256 * 1024;

protected:
    void grow(size_t needed) override;

private:
    void keep();

    std::vector<Block> m_blocks;
    size_t m_nextBlock = kFirstBlock;
    size_t m_blockBytes = 0;
};

} // namespace norva::platform::db
