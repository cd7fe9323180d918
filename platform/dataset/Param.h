#pragma once

#include "platform/db/FieldClass.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace norva::platform::db {

// A statement parameter: a name, a value and the value's data type. A parameter that was never
// given a value is refused when the statement runs; one set to null is bound as NULL.
class Param {
public:
    explicit Param(const QString& name = {})
        : m_name(name) {}

    const QString& name() const { return m_name; }
    FieldClass dataType() const { return m_type; }
    void setDataType(FieldClass t) { m_type = t; }
    bool isBound() const { return m_bound; }
    const QVariant& value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    void setValue(const QVariant& v);
    void setAsString(const QString& v);
    void setAsInteger(qint64 v);
    void setAsFloat(double v);
    void setAsDateTime(const QDateTime& v);
    void setAsBlob(const QByteArray& v);
    void clear(); // null, still counts as given

    // The value as the engine gets it: converted to the data type when one was set explicitly.
    QVariant boundValue() const;

private:
    QString m_name;
    QVariant m_value;
    FieldClass m_type = FieldClass::Unknown;
    bool m_bound = false;
};

} // namespace norva::platform::db
