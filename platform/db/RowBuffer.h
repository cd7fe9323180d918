#pragma once

#include <QVariant>
#include <QVector>
#include <memory>

namespace norva::platform::db {

class Cursor;

// The rows of a result read so far, and the cursor the rest comes from.
//
// Contract: rows are numbered from 0 in the order they were read, and keep their values until the
// buffer is reset or they are changed through it. fetch() reads exactly one more row from the
// cursor and appends it; at the end it releases the cursor (so the engine frees the statement
// at once) and canFetch() turns false. In read-once mode only the last row read is held: each
// fetch writes over it, and passed() counts the rows gone by. Rows inserted or removed by the
// editing layer shift the later ones; the cursor is not touched by that.
class RowBuffer {
public:
    using Row = QVector<QVariant>;

    RowBuffer();
    ~RowBuffer();
    RowBuffer(const RowBuffer&) = delete;
    RowBuffer& operator=(const RowBuffer&) = delete;

    // Drops every row and reads from now on from `cursor` (none: nothing more to read).
    void reset(std::unique_ptr<Cursor> cursor = {});
    void setReadOnce(bool on) { m_readOnce = on; }

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Rows a read-once buffer has passed and no longer holds.
    int passed() const { return m_passed; }
    bool canFetch() const { return m_cursor != nullptr; }
    // Reads one more row; false at the end. An engine error releases the cursor and propagates.
    bool fetch();

    // Null outside the buffer.
    QVariant value(int row, int column) const;
    // A copy of a row's values; empty outside the buffer.
    Row row(int row) const;
    void setValue(int row, int column, const QVariant& value);
    void setRow(int row, const Row& values);
    void insert(int at, const Row& values);
    void remove(int at);

private:
    QVector<Row> m_rows;
    std::unique_ptr<Cursor> m_cursor;
    int m_passed = 0;
    bool m_readOnce = false;
};

} // namespace norva::platform::db
