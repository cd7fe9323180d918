#pragma once

#include <QVariant>
#include <QVector>
#include <vector>

namespace norva::platform::db {

// One row of values packed into bytes, the way a buffer of many rows keeps them: a count of
// values, then per value a tag byte and its payload (integers as variable-length numbers, text
// in one byte a character when it fits Latin-1). A row costs about what its values take in the
// database file instead of a variant and a heap block per value, and a value is decoded only
// when it is asked for.
//
// Decoding gives back exactly what was packed: the variant's type (a 32-bit integer stays one,
// a null of a type keeps the type, a null text stays null), and any type without a form of its
// own goes through QDataStream.
class PackedRow {
public:
    using Row = QVector<QVariant>;

    // Appends the packed form of `values` to `out`.
    static void pack(const Row& values, std::vector<uchar>& out);

    // Readers of a packed row starting at `row`.
    static int columnCount(const uchar* row);
    // Null when `column` is out of range.
    static QVariant value(const uchar* row, int column);
    static Row unpack(const uchar* row);
    // Bytes the packed row takes.
    static size_t byteSize(const uchar* row);
};

} // namespace norva::platform::db
