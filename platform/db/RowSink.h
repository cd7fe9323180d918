#pragma once

#include "platform/db/PackedRow.h"

#include <QVariant>
#include <QVector>
#include <optional>

namespace norva::platform::db {

// Where a cursor writes a row it reads, value by value, in the engine's own forms (numbers,
// UTF-8 text), so that a reader keeping many rows needs no variant a value. The cursor neither
// knows nor cares how the rows are kept; today they are packed as PackedRow packs them.
//
// A row is begun with its number of values, then exactly that many are written in column
// order; the values must be those the cursor's fetch() gives for the row. The sink is inline
// on purpose: it is called once a value on the read path of every grid.
class RowSink {
public:
    using Row = QVector<QVariant>;

    explicit RowSink(PackedRow::Bytes& out)
        : m_out(out) {}
    RowSink(const RowSink&) = delete;
    RowSink& operator=(const RowSink&) = delete;

    void beginRow(int columns) { m_writer.emplace(m_out, columns); }
    void null() { m_writer->null(); }
    void integer(qint64 v) { m_writer->integer(v); }
    void real(double v) { m_writer->real(v); }
    // Text in UTF-8.
    void utf8(const char* text, qsizetype bytes) { m_writer->utf8(text, bytes); }
    // Text in ASCII: false, with nothing written, when it is not all ASCII; for a cursor whose
    // other text needs a closer look.
    bool ascii(const char* text, qsizetype bytes) { return m_writer->ascii(text, bytes); }
    // A value the engine gives in no form of the above (a date, bytes).
    void variant(const QVariant& v) { m_writer->variant(v); }

    // A whole row read as variants, for a cursor without a form of its own.
    void row(const Row& values) { PackedRow::pack(values, m_out); }
    // Room to read a row (or one value, at [0]) into on its way to row() or variant(); kept
    // from row to row so that reading allocates nothing once it runs.
    Row& scratch() { return m_scratch; }

private:
    PackedRow::Bytes& m_out;
    std::optional<PackedRow::Writer> m_writer;
    Row m_scratch;
};

} // namespace norva::platform::db
