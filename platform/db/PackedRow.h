#pragma once

#include <QVariant>
#include <QVector>
#include <memory>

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

    // The tags the packed values start with.
    enum Tag : uchar {
        Null,      // an untyped null
        TypedNull, // then the type's id
        NullText,  // a null QString
        Int64,     // zigzag varint
        Int32,     // zigzag varint
        Double,    // eight bytes as in memory
        Latin1,    // length, then one byte a character
        Utf16,     // length in code units, then two bytes each
        ByteArray, // length, then the bytes
        LocalTime, // zigzag Julian day, then milliseconds of the day
        Bool,      // one byte
        Streamed,  // length, then the variant through QDataStream
    };

    // Bytes being packed: grows as needed and is never filled with zeros, so one can be reused
    // row after row at no cost.
    class Bytes {
    public:
        size_t size() const { return m_size; }
        const uchar* data() const { return m_data.get(); }
        void clear() { m_size = 0; }
        // Room for `n` more bytes at the end; advance() takes what was written.
        uchar* room(size_t n) {
            if (m_size + n > m_capacity)
                grow(m_size + n);
            return m_data.get() + m_size;
        }
        void advance(size_t n) { m_size += n; }
        void truncate(size_t size) { m_size = size; }

    private:
        void grow(size_t needed);
        std::unique_ptr<uchar[]> m_data;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    // Packs one row, value by value, at the end of `out`; for a reader that has the values in
    // another form than variants (an engine's own text and numbers). Exactly `columns` values
    // must be written.
    class Writer {
    public:
        Writer(Bytes& out, int columns);

        void variant(const QVariant& v);
        void null() { byte(Null); }
        void integer(qint64 v) {
            byte(Int64);
            signedVarint(v);
        }
        void real(double v);
        // Text in UTF-8, as a string.
        void utf8(const char* text, qsizetype bytes);

    private:
        friend class PackedRow;
        void byte(uchar b) {
            *m_out.room(1) = b;
            m_out.advance(1);
        }
        void varint(quint64 v);
        void signedVarint(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
        void raw(const void* p, size_t n);
        void text(const QString& s);

        Bytes& m_out;
    };

    // Appends the packed form of `values` to `out`.
    static void pack(const Row& values, Bytes& out);

    // Readers of a packed row starting at `row`.
    static int columnCount(const uchar* row);
    // Null when `column` is out of range.
    static QVariant value(const uchar* row, int column);
    static Row unpack(const uchar* row);
    // Bytes the packed row takes.
    static size_t byteSize(const uchar* row);
};

} // namespace norva::platform::db
