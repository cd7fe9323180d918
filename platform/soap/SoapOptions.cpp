/*
 * Reads one setting from a bracketed option list by scanning name=value pairs from the left; the
 * first name that matches, ignoring case, decides.
 */
#include "platform/soap/SoapOptions.h"

namespace norva::platform::soap {

QString SoapOptions::value(QStringView options, QStringView setting) {
    QStringView rest = options.trimmed();
    if (rest.startsWith(u'['))
        rest = rest.mid(1);
    if (rest.endsWith(u']'))
        rest.chop(1);
    while (!rest.isEmpty()) {
        const qsizetype eq = rest.indexOf(u'=');
        if (eq < 0)
            return QString();
        const QStringView name = rest.left(eq).trimmed();
        rest = rest.mid(eq + 1).trimmed();
        QStringView value;
        if (rest.startsWith(u'"')) {
            const qsizetype close = rest.indexOf(u'"', 1);
            if (close < 0)
                return QString();
            // For "ab" the closing quote is at 3, so mid(1, 2) gives ab; commas and equals signs
            // inside the quotes stay in the value.
            value = rest.mid(1, close - 1);
            rest = rest.mid(close + 1).trimmed();
        } else {
            const qsizetype comma = rest.indexOf(u',');
            value = (comma < 0 ? rest : rest.left(comma)).trimmed();
            rest = comma < 0 ? QStringView() : rest.mid(comma);
        }
        // An empty value comes back non-null, so callers can tell it from a missing setting.
        if (name.compare(setting, Qt::CaseInsensitive) == 0)
            return value.isNull() ? QStringLiteral("") : value.toString();
        if (rest.startsWith(u','))
            rest = rest.mid(1).trimmed();
    }
    return QString();
}

} // namespace norva::platform::soap
