#pragma once

#include <QVariant>
#include <QVector>
#include <cstring>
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
    // row after row at no cost. A kind that keeps its bytes elsewhere (a buffer's blocks of rows)
    // grows its own way and says where the bytes now are with place().
    class Bytes {
    public:
        Bytes() = default;
        virtual ~Bytes() = default;
        Bytes(const Bytes&) = delete;
        Bytes& operator=(const Bytes&) = delete;

        size_t size() const { return m_size; }
        const uchar* data() const { return m_data; }
        void clear() { m_size = 0; }
        // Room for `n` more bytes at the end; advance() takes what was written.
        uchar* room(size_t n) {
            if (n > m_capacity - m_size)
                grow(m_size + n);
            return m_data + m_size;
        }
        void advance(size_t n) { m_size += n; }
        void truncate(size_t size) { m_size = size; }

    protected:
        size_t capacity() const { return m_capacity; }
        uchar* begin() { return m_data; }
        // Makes room for `needed` bytes in all, keeping the size() bytes written.
        virtual void grow(size_t needed);
        void place(uchar* data, size_t size, size_t capacity) {
            m_data = data;
            m_size = size;
            m_capacity = capacity;
        }

    private:
        std::unique_ptr<uchar[]> m_owned;
        uchar* m_data = nullptr;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

    // Packs one row, value by value, at the end of `out`; for a reader that has the values in
    // another form than variants (an engine's own text and numbers). Exactly `columns` values
    // must be written.
    class Writer {
    public:
        Writer(Bytes& out, int columns)
            : m_out(out) {
            uchar* p = m_out.room(kMaxVarint);
            m_out.advance(putVarint(p, quint64(columns)));
        }

        void variant(const QVariant& v);
        void null() { byte(Null); }
        void integer(qint64 v) {
            uchar* p = m_out.room(1 + kMaxVarint);
            p[0] = Int64;
            m_out.advance(1 + putVarint(p + 1, zigzag(v)));
        }
        void real(double v) {
            uchar* p = m_out.room(1 + sizeof v);
            p[0] = Double;
            std::memcpy(p + 1, &v, sizeof v);
            m_out.advance(1 + sizeof v);
        }
        // Text in UTF-8, as a string.
        void utf8(const char* text, qsizetype bytes) {
            if (!ascii(text, bytes))
                text8(text, bytes);
        }
        // Text in ASCII; false, with nothing written, when it is not all ASCII.
        bool ascii(const char* text, qsizetype bytes) {
            // Plain ASCII is already Latin-1: copied and checked eight bytes at a time in one
            // pass, the last eight overlapping what was copied before them. This is the path of
            // nearly every text a result holds.
            const auto n = size_t(bytes);
            uchar* p = m_out.room(1 + kMaxVarint + n);
            p[0] = Latin1;
            const size_t head = 1 + putVarint(p + 1, n);
            uchar* d = p + head;
            quint64 seen = 0;
            if (n >= sizeof(quint64)) {
                const auto copyWord = [&](size_t at) {
                    quint64 word;
                    std::memcpy(&word, text + at, sizeof word);
                    std::memcpy(d + at, &word, sizeof word);
                    seen |= word;
                };
                for (size_t i = 0; i + sizeof(quint64) < n; i += sizeof(quint64))
                    copyWord(i);
                copyWord(n - sizeof(quint64));
            } else {
                for (size_t i = 0; i < n; ++i) {
                    const auto c = static_cast<uchar>(text[i]);
                    d[i] = c;
                    seen |= c;
                }
            }
            if (seen & 0x8080808080808080ULL)
                return false;
            m_out.advance(head + n);
            return true;
        }

    private:
        friend class PackedRow;
        static constexpr size_t kMaxVarint = 10;

        static quint64 zigzag(qint64 v) { return (quint64(v) << 1) ^ quint64(v >> 63); }
        // Writes `v` at `p`; the bytes it took.
        static size_t putVarint(uchar* p, quint64 v) {
            size_t n = 0;
            while (v >= 0x80) {
                p[n++] = uchar(v) | 0x80;
                v >>= 7;
            }
            p[n++] = uchar(v);
            return n;
        }
        void byte(uchar b) {
            *m_out.room(1) = b;
            m_out.advance(1);
        }
        void varint(quint64 v) { m_out.advance(putVarint(m_out.room(kMaxVarint), v)); }
        void signedVarint(qint64 v) { varint(zigzag(v)); }
        void raw(const void* p, size_t n);
        void text(const QString& s);
        // Text in UTF-8 that is not all ASCII.
        void text8(const char* text, qsizetype bytes);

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
