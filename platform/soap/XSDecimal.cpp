/*
 * Reduces decimal text to one canonical form by editing its characters, without going through a
 * binary number, so no digit is rounded.
 */
#include "platform/soap/XSDecimal.h"

#include "platform/soap/XSSimpleTypes.h"

#include <QLocale>

namespace norva::platform::soap {

constinit const TypeInfo XSDecimal::staticTypeInfo{"XSDecimal", "", TypeKind::Class, nullptr,
                                                   &XSSimpleTypes::decimal};

bool XSDecimal::setXSText(const QString& text) {
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    QString whole;
    QString fraction;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // A second point falls through to the digit test and is rejected, as is an exponent.
        if (c == u'.' && !inFraction) {
            inFraction = true;
        } else if (c >= u'0' && c <= u'9') {
            (inFraction ? fraction : whole).append(c);
        } else {
            return false;
        }
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return false;
    // "-007.50" splits into 007 and 50, is trimmed to 7 and 5, and ends as "-7.5"; ".5" is given a
    // whole part and becomes "0.5".
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + u'.' + fraction;
    // Zero takes no sign, so "-0.00" gives "0".
    if (negative && result != QStringLiteral("0"))
        result.prepend(u'-');
    m_text = result;
    return true;
}

void XSDecimal::setAsDouble(double value) {
    // Shortest text that reads back as the same double, then normalised.
    setXSText(QString::number(value, 'f', QLocale::FloatingPointShortest));
}

} // namespace norva::platform::soap
