/*
 * Converts a held QDateTime to and from XML Schema text, with milliseconds on output and empty
 * text for an invalid value.
 */
#include "platform/soap/XSDateTime.h"

#include "platform/soap/XSSimpleTypes.h"

#include <QTimeZone>

namespace norva::platform::soap {

constinit const TypeInfo XSDateTime::staticTypeInfo{"XSDateTime", "", TypeKind::Class, nullptr,
                                                    &XSSimpleTypes::dateTime};

XSDateTime::XSDateTime(const QDateTime& value)
    : m_value(value) {}

QString XSDateTime::xsText() const {
    if (!m_value.isValid())
        return QString();
    // Local time is written without an offset; other time specs use Qt's ISO format, which adds Z
    // or the offset.
    if (m_value.timeSpec() == Qt::LocalTime)
        return m_value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return m_value.toString(Qt::ISODateWithMs);
}

bool XSDateTime::setXSText(const QString& text) {
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        return false;
    m_value = parsed;
    return true;
}

} // namespace norva::platform::soap
