#include "platform/db/PackedRow.h"

#include <QDataStream>
#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <cstring>

namespace norva::platform::db {

namespace {

using enum PackedRow::Tag;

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
        case ByteArray:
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
        case ByteArray: {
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

} // namespace

void PackedRow::Bytes::grow(size_t needed) {
    const size_t capacity = std::max({needed, m_capacity * 2, size_t(256)});
    auto bigger = std::make_unique_for_overwrite<uchar[]>(capacity);
    if (m_size > 0)
        std::memcpy(bigger.get(), m_data, m_size);
    m_owned = std::move(bigger);
    m_data = m_owned.get();
    m_capacity = capacity;
}

void PackedRow::Writer::raw(const void* p, size_t n) {
    if (n == 0)
        return;
    std::memcpy(m_out.room(n), p, n);
    m_out.advance(n);
}

void PackedRow::Writer::text(const QString& s) {
    if (s.isNull()) {
        byte(NullText);
        return;
    }
    // Latin-1 in one pass with no early exit; UTF-16 when a character does not fit.
    const size_t mark = m_out.size();
    const qsizetype n = s.size();
    byte(Latin1);
    varint(quint64(n));
    uchar* d = m_out.room(size_t(n));
    const auto* src = reinterpret_cast<const char16_t*>(s.constData());
    char16_t seen = 0;
    for (qsizetype i = 0; i < n; ++i) {
        seen |= src[i];
        d[i] = uchar(src[i]);
    }
    if (seen <= 0xff) {
        m_out.advance(size_t(n));
        return;
    }
    m_out.truncate(mark);
    byte(Utf16);
    varint(quint64(n));
    raw(src, size_t(n) * 2);
}

void PackedRow::Writer::text8(const char* p, qsizetype bytes) {
    text(QString::fromUtf8(p, bytes));
}

void PackedRow::Writer::variant(const QVariant& v) {
    const int type = v.typeId();
    if (!v.isValid()) {
        byte(Null);
        return;
    }
    if (v.isNull() && type != QMetaType::QString) {
        byte(TypedNull);
        varint(quint64(type));
        return;
    }
    switch (type) {
    case QMetaType::LongLong:
        byte(Int64);
        signedVarint(*static_cast<const qint64*>(v.constData()));
        return;
    case QMetaType::Int:
        byte(Int32);
        signedVarint(*static_cast<const int*>(v.constData()));
        return;
    case QMetaType::Double:
        real(*static_cast<const double*>(v.constData()));
        return;
    case QMetaType::QString:
        text(*static_cast<const QString*>(v.constData()));
        return;
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        if (b->isNull())
            break; // null and empty differ: kept by the stream
        byte(ByteArray);
        varint(quint64(b->size()));
        raw(b->constData(), size_t(b->size()));
        return;
    }
    case QMetaType::QDateTime: {
        const auto* dt = static_cast<const QDateTime*>(v.constData());
        if (!dt->isValid() || dt->timeSpec() != Qt::LocalTime)
            break;
        byte(LocalTime);
        signedVarint(dt->date().toJulianDay());
        varint(quint64(dt->time().msecsSinceStartOfDay()));
        return;
    }
    case QMetaType::Bool:
        byte(Bool);
        byte(*static_cast<const bool*>(v.constData()) ? 1 : 0);
        return;
    default:
        break;
    }
    QByteArray streamed;
    {
        QDataStream out(&streamed, QIODevice::WriteOnly);
        out << v;
    }
    byte(Streamed);
    varint(quint64(streamed.size()));
    raw(streamed.constData(), size_t(streamed.size()));
}

void PackedRow::pack(const Row& values, Bytes& out) {
    Writer w(out, int(values.size()));
    for (const QVariant& v : values)
        w.variant(v);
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
