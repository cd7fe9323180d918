/*
 * Gives a statement parameter its value and converts that value for the engine. The typed setters
 * fix the data type together with the value, setValue() infers it, and boundValue() converts on
 * reading, so the stored value stays as it was given.
 */
#include "platform/dataset/Param.h"

namespace norva::platform::db {

void Param::setValue(const QVariant& v) {
    m_value = v;
    m_bound = true;
    // Only an untyped parameter takes its type from the value; a type set earlier stays and
    // governs the conversion in boundValue().
    if (m_type == FieldClass::Unknown && !v.isNull())
        m_type = fieldClassOfMetaType(v.metaType().id());
}

void Param::setAsString(const QString& v) {
    m_type = FieldClass::String;
    m_value = v;
    m_bound = true;
}

void Param::setAsInteger(qint64 v) {
    m_type = FieldClass::Integer;
    m_value = v;
    m_bound = true;
}

void Param::setAsFloat(double v) {
    m_type = FieldClass::Float;
    m_value = v;
    m_bound = true;
}

void Param::setAsDateTime(const QDateTime& v) {
    m_type = FieldClass::DateTime;
    m_value = v;
    m_bound = true;
}

void Param::setAsBlob(const QByteArray& v) {
    m_type = FieldClass::Blob;
    m_value = v;
    m_bound = true;
}

void Param::clear() {
    m_value = QVariant();
    m_bound = true;
}

QVariant Param::boundValue() const {
    if (m_value.isNull())
        return {};
    switch (m_type) {
    case FieldClass::String:
    case FieldClass::Memo:
        return m_value.toString();
    case FieldClass::Integer: {
        bool ok = false;
        const qint64 v = m_value.toLongLong(&ok);
        // Text that is no number goes out unchanged instead of as 0.
        return ok ? QVariant(v) : m_value;
    }
    case FieldClass::Float: {
        bool ok = false;
        const double v = m_value.toDouble(&ok);
        return ok ? QVariant(v) : m_value;
    }
    default:
        return m_value;
    }
}

} // namespace norva::platform::db
