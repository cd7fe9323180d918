#include "platform/dataset/RowBlocks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace norva::platform::db {

namespace {

// Once a result holds this much, its further blocks are huge pages: each block is aligned to one
// and the kernel is asked to back it with one. Storing a million rows otherwise takes a page
// fault per 4 KiB page written, which was a large part of reading them all (more still under
// virtualisation); a huge page is one fault. The waste is at most one such block, on a result
// already larger than this.
constexpr size_t kHugePage = 2 * 1024 * 1024;
constexpr size_t kHugeBlocksFrom = 4 * 1024 * 1024;

} // namespace

void RowBlocks::Free::operator()(uchar* block) const {
    std::free(block);
}

RowBlocks::Block RowBlocks::allocate(size_t size) {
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

RowBlocks::RowBlocks() = default;

void RowBlocks::keep() {
    place(begin() + size(), 0, capacity() - size());
}

void RowBlocks::grow(size_t needed) {
    const size_t size = std::max(m_nextBlock, needed);
    Block block = allocate(size);
    if (this->size() > 0)
        std::memcpy(block.get(), data(), this->size());
    place(block.get(), this->size(), size);
    m_blocks.push_back(std::move(block));
    m_blockBytes += size;
    m_nextBlock =
        m_blockBytes >= kHugeBlocksFrom ? kHugePage : std::min(m_nextBlock * 2, kLargestBlock);
}

const uchar* RowBlocks::store(const uchar* packed, size_t bytes) {
    clear();
    std::memcpy(room(bytes), packed, bytes);
    advance(bytes);
    return take();
}

std::vector<RowBlocks::Block> RowBlocks::drop(size_t nextBlock) {
    std::vector<Block> blocks = std::move(m_blocks);
    m_blocks.clear();
    place(nullptr, 0, 0);
    m_nextBlock = nextBlock;
    m_blockBytes = 0;
    return blocks;
}

} // namespace norva::platform::db
