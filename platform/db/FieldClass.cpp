#include "platform/db/FieldClass.h"

#include <QMetaType>
#include <QStringList>
#include <algorithm>

namespace norva::platform::db {

FieldClass fieldClassFromDeclaredType(const QString& declaredType) {
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty())
        return FieldClass::Unknown;
    if (t.contains(QLatin1String("INT")))
        return FieldClass::Integer;
    if (t.startsWith(QLatin1String("NUMBER")) || t.startsWith(QLatin1String("NUMERIC")) ||
        t.startsWith(QLatin1String("DECIMAL")) || t.startsWith(QLatin1String("REAL")) ||
        t.startsWith(QLatin1String("FLOAT")) || t.startsWith(QLatin1String("DOUBLE")))
        return FieldClass::Float;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP")))
        return FieldClass::DateTime;
    if (t.contains(QLatin1String("CLOB")) || t.startsWith(QLatin1String("LONG")))
        return FieldClass::Memo;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("RAW")) ||
        t == QLatin1String("BYTEA"))
        return FieldClass::Blob;
    return FieldClass::String;
}

int fieldSizeFromDeclaredType(const QString& declaredType) {
    const FieldClass c = fieldClassFromDeclaredType(declaredType);
    if (c != FieldClass::String && c != FieldClass::Integer && c != FieldClass::Float)
        return 0;
    const qsizetype open = declaredType.indexOf(QLatin1Char('('));
    const qsizetype close = declaredType.indexOf(QLatin1Char(')'), open);
    if (open < 0 || close < 0)
        return 0;
    // "60", "9 CHAR", "10,2": the leading number, and for a number type its scale.
    const QStringList parts = declaredType.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    const QString first = parts.at(0).trimmed();
    qsizetype end = 0;
    while (end < first.size() && first.at(end).isDigit())
        ++end;
    bool ok = false;
    const int size = first.left(end).toInt(&ok);
    if (!ok || size <= 0)
        return 0;
    if (c == FieldClass::String)
        return size;
    int scale = 0;
    if (parts.size() > 1) {
        scale = parts.at(1).trimmed().toInt(&ok);
        if (!ok)
            return 0;
    }
    return std::max(0, size - scale);
}

FieldClass fieldClassOfMetaType(int metaTypeId) {
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Bool:
        return FieldClass::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldClass::Float;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return FieldClass::DateTime;
    case QMetaType::QByteArray:
        return FieldClass::Blob;
    case QMetaType::QString:
        return FieldClass::String;
    default:
        return FieldClass::Unknown;
    }
}

QString fieldClassName(FieldClass c) {
    switch (c) {
    case FieldClass::String:
        return QStringLiteral("string");
    case FieldClass::Integer:
        return QStringLiteral("integer");
    case FieldClass::Float:
        return QStringLiteral("float");
    case FieldClass::DateTime:
        return QStringLiteral("date-time");
    case FieldClass::Memo:
        return QStringLiteral("memo");
    case FieldClass::Blob:
        return QStringLiteral("blob");
    case FieldClass::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace norva::platform::db
