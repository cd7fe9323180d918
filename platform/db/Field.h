#pragma once

#include "FieldClass.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::db {

class Query;

// A column of a query's result as seen at the current row. Values are variants: null, integer,
// floating point, string, date-time or bytes.
class Field {
public:
    Field(Query* query, int index, const QString& name, FieldClass cls)
        : m_query(query)
        , m_index(index)
        , m_name(name)
        , m_class(cls) {}

    const QString& fieldName() const { return m_name; }
    int index() const { return m_index; }
    FieldClass fieldClass() const { return m_class; }
    void setFieldClass(FieldClass c) { m_class = c; }
    Query* dataSet() const { return m_query; }

    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    bool isBlob() const { return m_class == FieldClass::Blob || m_class == FieldClass::Memo; }

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Text form of any value, as the screens show it (empty for null).
    static QString textOf(const QVariant& v);

private:
    Query* m_query;
    int m_index;
    QString m_name;
    FieldClass m_class;
};

} // namespace platform::db
