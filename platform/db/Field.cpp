#include "Field.h"

#include "Query.h"
#include "SqlError.h"

namespace platform::db {

QVariant Field::value() const {
    return m_query->fieldValue(m_index);
}

QString Field::textOf(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::asString() const {
    return textOf(value());
}

qint64 Field::asInteger() const {
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    qint64 r = v.toLongLong(&ok);
    if (!ok) {
        const double d = v.toDouble(&ok);
        r = qint64(d);
    }
    if (!ok)
        throw SqlError(QStringLiteral("\"%1\" não é um valor inteiro válido para o campo %2.")
                           .arg(v.toString(), m_name));
    return r;
}

double Field::asFloat() const {
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double r = v.toDouble(&ok);
    if (!ok)
        throw SqlError(QStringLiteral("\"%1\" não é um valor numérico válido para o campo %2.")
                           .arg(v.toString(), m_name));
    return r;
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        throw SqlError(
            QStringLiteral("\"%1\" não é uma data válida para o campo %2.").arg(s, m_name));
    return dt;
}

QByteArray Field::asBytes() const {
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

} // namespace platform::db
