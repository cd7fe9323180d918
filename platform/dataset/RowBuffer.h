#pragma once

#include "platform/dataset/RowBlocks.h"
#include "platform/dataset/RowIndex.h"
#include "platform/db/PackedRow.h"
#include "platform/db/RowSink.h"

#include <QVariant>
#include <QVector>
#include <memory>
#include <vector>

namespace norva::platform::db {

class Cursor;

// The rows of a result read so far, and the cursor the rest comes from.
//
// Contract: rows are numbered from 0 in the order they were read, and keep their values until the
// buffer is reset or they are changed through it. fetch() reads exactly one more row from the
// cursor and appends it; at the end it releases the cursor (so the engine frees the statement
// at once) and canFetch() turns false. In read-once mode only the last row read is held: each
// fetch writes over it, and passed() counts the rows gone by; such a buffer is not edited. Rows
// inserted or removed by the editing layer shift the later ones; the cursor is not touched by
// that. Values come back exactly as they went in (type, nullness).
//
// Rows are kept packed (see PackedRow) in large blocks (RowBlocks), with one pointer a row
// (RowIndex), so a grid that reads a million rows holds about what the database file holds for
// them. The cursor packs each row it reads straight into the blocks. A row that is changed is
// packed again at the end of the blocks; the space it leaves is taken back once it outgrows the
// rows in use.
class RowBuffer {
public:
    using Row = QVector<QVariant>;

    RowBuffer();
    ~RowBuffer();
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    // Drops every row and reads from now on from `cursor` (none: nothing more to read).
    void reset(std::unique_ptr<Cursor> cursor = {});
    // The same, with `first` already read from the cursor.
    void reset(std::unique_ptr<Cursor> cursor, const Row& first);
    void setReadOnce(bool on) { m_readOnce = on; }

    int size() const { return m_readOnce ? int(m_holdsOnce) : int(m_rows.size()); }
    bool isEmpty() const { return size() == 0; }
    // Rows a read-once buffer has passed and no longer holds.
    int passed() const { return m_passed; }
    bool canFetch() const { return m_cursor != nullptr; }
    // Reads one more row; false at the end. An engine error releases the cursor and propagates.
    bool fetch();

    // Null outside the buffer. Inline: a read-once loop asks for every value of every row.
    QVariant value(int row, int column) const {
        if (m_readOnce)
            return row == 0 && m_holdsOnce && column >= 0 && column < m_once.size()
                       ? m_once.at(column)
                       : QVariant();
        return packedValue(row, column);
    }
    // The value a read-once buffer holds, read in place; null for a packed row (decoded on
    // request by value()) and outside the buffer. Valid until the next fetch.
    const QVariant* heldValue(int row, int column) const {
        return m_readOnce && row == 0 && m_holdsOnce && column >= 0 && column < m_once.size()
                   ? &m_once.at(column)
                   : nullptr;
    }
    // A copy of a row's values; empty outside the buffer.
    Row row(int row) const;
    void setValue(int row, int column, const QVariant& value);
    void setRow(int row, const Row& values);
    void insert(int at, const Row& values);
    void remove(int at);

    // Bytes held for the rows (blocks and row index), for measuring.
    size_t memoryUsed() const;

private:
    QVariant packedValue(int row, int column) const;
    const uchar* store(const Row& values);
    void release(const uchar* packed);
    void compactIfWasteful();
    void clearRows();

    RowIndex m_rows;
    RowBlocks m_blocks;
    size_t m_wastedBytes = 0; // bytes of rows changed or removed since they were packed
    RowSink m_sink{m_blocks}; // what the cursor writes a row into: packed, into the blocks

    Row m_once; // the row a read-once buffer holds
    bool m_holdsOnce = false;
    std::unique_ptr<Cursor> m_cursor;
    int m_passed = 0;
    bool m_readOnce = false;
};

} // namespace norva::platform::db
