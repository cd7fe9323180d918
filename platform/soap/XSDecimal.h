#pragma once

#include "platform/soap/Remotable.h"

#include <QString>

namespace norva::platform::soap {

// Holder of an XML Schema decimal value. The value is kept as its exact decimal text, so no
// amount changes on its way through a binary floating-point number.
class XSDecimal : public Remotable {
public:
    XSDecimal() = default;

    static const TypeInfo staticTypeInfo;
    const TypeInfo& typeInfo() const override { return staticTypeInfo; }

    // Canonical lexical form ("0", "-12.5", "1234.0001").
    QString xsText() const { return m_text; }
    // Accepts [+-]digits[.digits]; false (value unchanged) for anything else.
    bool setXSText(const QString& text);
    void setAsDouble(double value);
    double asDouble() const { return m_text.toDouble(); }

private:
    QString m_text = QStringLiteral("0");
};

} // namespace norva::platform::soap
