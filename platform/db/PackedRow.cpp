#include "platform/db/PackedRow.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <cstring>

namespace norva::platform::db {

namespace {

enum Tag : uchar {
    Null,      // an untyped null
    TypedNull, // then the type's id
    NullText,  // a null QString
    Int64,     // zigzag varint
    Int32,     // zigzag varint
    Double,    // eight bytes as in memory
    Latin1,    // length, then one byte a character
    Utf16,     // length in code units, then two bytes each
    Bytes,     // length, then the bytes
    LocalTime, // zigzag Julian day, then milliseconds of the day
    Bool,      // one byte
    Streamed,  // length, then the variant through QDataStream
};

class Writer {
public:
    explicit Writer(std::vector<uchar>& out)
        : m_out(out) {}

    uchar* reserve(size_t n) {
        const size_t at = m_out.size();
        m_out.resize(at + n);
        return m_out.data() + at;
    }
    void byte(uchar b) { m_out.push_back(b); }
    void varint(quint64 v) {
        uchar* p = reserve(10);
        size_t n = 0;
        while (v >= 0x80) {
            p[n++] = uchar(v) | 0x80;
            v >>= 7;
        }
        p[n++] = uchar(v);
        m_out.resize(m_out.size() - (10 - n));
    }
    void signedVarint(qint64 v) { varint((quint64(v) << 1) ^ quint64(v >> 63)); }
    void raw(const void* p, size_t n) {
        if (n > 0)
            std::memcpy(reserve(n), p, n);
    }
    void text(const QString& s) {
        if (s.isNull()) {
            byte(NullText);
            return;
        }
        // Latin-1 in one pass with no early exit; UTF-16 when a character does not fit.
        const size_t mark = m_out.size();
        const qsizetype n = s.size();
        byte(Latin1);
        varint(quint64(n));
        uchar* d = reserve(size_t(n));
        const auto* src = reinterpret_cast<const char16_t*>(s.constData());
        char16_t seen = 0;
        for (qsizetype i = 0; i < n; ++i) {
            seen |= src[i];
            d[i] = uchar(src[i]);
        }
        if (seen <= 0xff)
            return;
        m_out.resize(mark);
        byte(Utf16);
        varint(quint64(n));
        raw(src, size_t(n) * 2);
    }

private:
    std::vector<uchar>& m_out;
};

class Reader {
public:
    explicit Reader(const uchar* p)
        : m_p(p) {}

    const uchar* position() const { return m_p; }
    uchar byte() { return *m_p++; }
    quint64 varint() {
        quint64 v = 0;
        int shift = 0;
        uchar b;
        do {
            b = *m_p++;
            v |= quint64(b & 0x7f) << shift;
            shift += 7;
        } while (b & 0x80);
        return v;
    }
    qint64 signedVarint() {
        const quint64 v = varint();
        return qint64(v >> 1) ^ -qint64(v & 1);
    }
    const uchar* take(size_t n) {
        const uchar* at = m_p;
        m_p += n;
        return at;
    }

    void skip() {
        switch (byte()) {
        case TypedNull:
        case Int64:
        case Int32:
            varint();
            break;
        case Double:
            m_p += sizeof(double);
            break;
        case Latin1:
        case Bytes:
        case Streamed:
            m_p += varint();
            break;
        case Utf16:
            m_p += varint() * 2;
            break;
        case LocalTime:
            varint();
            varint();
            break;
        case Bool:
            ++m_p;
            break;
        default:
            break;
        }
    }

    QVariant value() {
        switch (byte()) {
        case TypedNull:
            return QVariant(QMetaType(int(varint())));
        case NullText:
            return QVariant(QString());
        case Int64:
            return QVariant(signedVarint());
        case Int32:
            return QVariant(int(signedVarint()));
        case Double: {
            double d;
            std::memcpy(&d, take(sizeof d), sizeof d);
            return QVariant(d);
        }
        case Latin1: {
            const auto n = qsizetype(varint());
            return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(take(size_t(n))), n));
        }
        case Utf16: {
            const auto n = qsizetype(varint());
            QString s(n, Qt::Uninitialized);
            std::memcpy(s.data(), take(size_t(n) * 2), size_t(n) * 2);
            return QVariant(s);
        }
        case Bytes: {
            const auto n = qsizetype(varint());
            return QVariant(QByteArray(reinterpret_cast<const char*>(take(size_t(n))), n));
        }
        case LocalTime: {
            const QDate d = QDate::fromJulianDay(signedVarint());
            const QTime t = QTime::fromMSecsSinceStartOfDay(int(varint()));
            return QVariant(QDateTime(d, t));
        }
        case Bool:
            return QVariant(byte() != 0);
        case Streamed: {
            const auto n = qsizetype(varint());
            QDataStream in(
                QByteArray::fromRawData(reinterpret_cast<const char*>(take(size_t(n))), n));
            QVariant v;
            in >> v;
            return v;
        }
        default:
            return {};
        }
    }

private:
    const uchar* m_p;
};

void packValue(Writer& w, const QVariant& v) {
    const int type = v.typeId();
    if (!v.isValid()) {
        w.byte(Null);
        return;
    }
    if (v.isNull() && type != QMetaType::QString) {
        w.byte(TypedNull);
        w.varint(quint64(type));
        return;
    }
    switch (type) {
    case QMetaType::LongLong:
        w.byte(Int64);
        w.signedVarint(*static_cast<const qint64*>(v.constData()));
        return;
    case QMetaType::Int:
        w.byte(Int32);
        w.signedVarint(*static_cast<const int*>(v.constData()));
        return;
    case QMetaType::Double:
        w.byte(Double);
        w.raw(v.constData(), sizeof(double));
        return;
    case QMetaType::QString:
        w.text(*static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        if (b->isNull())
            break; // null and empty differ: kept by the stream
        w.byte(Bytes);
        w.varint(quint64(b->size()));
        w.raw(b->constData(), size_t(b->size()));
        return;
    }
    case QMetaType::QDateTime: {
        const auto* dt = static_cast<const QDateTime*>(v.constData());
        if (!dt->isValid() || dt->timeSpec() != Qt::LocalTime)
            break;
        w.byte(LocalTime);
        w.signedVarint(dt->date().toJulianDay());
        w.varint(quint64(dt->time().msecsSinceStartOfDay()));
        return;
    }
    case QMetaType::Bool:
        w.byte(Bool);
        w.byte(*static_cast<const bool*>(v.constData()) ? 1 : 0);
        return;
    default:
        break;
    }
    QByteArray streamed;
    {
        QDataStream out(&streamed, QIODevice::WriteOnly);
        out << v;
    }
    w.byte(Streamed);
    w.varint(quint64(streamed.size()));
    w.raw(streamed.constData(), size_t(streamed.size()));
}

} // namespace

void PackedRow::pack(const Row& values, std::vector<uchar>& out) {
    Writer w(out);
    w.varint(quint64(values.size()));
    for (const QVariant& v : values)
        packValue(w, v);
}

int PackedRow::columnCount(const uchar* row) {
    return int(Reader(row).varint());
}

QVariant PackedRow::value(const uchar* row, int column) {
    Reader r(row);
    const int n = int(r.varint());
    if (column < 0 || column >= n)
        return {};
    for (int c = 0; c < column; ++c)
        r.skip();
    return r.value();
}

PackedRow::Row PackedRow::unpack(const uchar* row) {
    Reader r(row);
    const int n = int(r.varint());
    Row values;
    values.reserve(n);
    for (int c = 0; c < n; ++c)
        values.append(r.value());
    return values;
}

size_t PackedRow::byteSize(const uchar* row) {
    Reader r(row);
    const int n = int(r.varint());
    for (int c = 0; c < n; ++c)
        r.skip();
    return size_t(r.position() - row);
}

} // namespace norva::platform::db
