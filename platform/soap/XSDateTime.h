#pragma once

#include "platform/soap/Remotable.h"

#include <QDateTime>
#include <QString>

namespace norva::platform::soap {

// Holder of an XML Schema dateTime value, owned by the contract object that points to it.
class XSDateTime : public Remotable {
public:
    XSDateTime() = default;
    explicit XSDateTime(const QDateTime& value);

    static const TypeInfo staticTypeInfo;
    const TypeInfo& typeInfo() const override { return staticTypeInfo; }

    QDateTime asDateTime() const { return m_value; }
    void setAsDateTime(const QDateTime& value) { m_value = value; }

    // Lexical form: "2024-03-05T14:30:00.250-03:00" (offset omitted for an unzoned value).
    QString xsText() const;
    // Accepts the lexical forms of XML Schema dateTime; false (value unchanged) otherwise.
    bool setXSText(const QString& text);

private:
    QDateTime m_value;
};

} // namespace norva::platform::soap
