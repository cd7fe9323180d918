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

    // Packs one row, value by value, at the end of `out`; for a reader that has the values in
    // another form than variants (an engine's own text, numbers). Exactly `columns` values must
    // be written; the row is complete when the writer goes.
    class Writer {
    public:
        Writer(std::vector<uchar>& out, int columns);
        ~Writer();
        Writer(const Writer&) = delete;
        Writer& operator=(const Writer&) = delete;

        void variant(const QVariant& v);
        // Text in UTF-8, as a string.
        void utf8(const char* text, qsizetype bytes);

    private:
        friend class PackedRow;
        uchar* room(size_t n);
        void byte(uchar b) {
            *room(1) = b;
            ++m_at;
        }
        void varint(quint64 v);
        void signedVarint(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
        void raw(const void* p, size_t n);
        void text(const QString& s);

        std::vector<uchar>& m_out;
        size_t m_at; // bytes of `m_out` in use
    };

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
