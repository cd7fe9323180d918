#include "data/FormatSettings.h"

namespace norva::data {

namespace {
QString& shortDate() {
    static QString f = QStringLiteral("dd/mm/yyyy");
    return f;
}
} // namespace

QString FormatSettings::shortDateFormat() {
    return shortDate();
}

void FormatSettings::setShortDateFormat(const QString& format) {
    shortDate() = format;
}

QString FormatSettings::toQtFormat(const QString& classic) {
    QString out;
    out.reserve(classic.size());
    for (QChar c : classic) {
        switch (c.toLower().unicode()) {
        case 'm':
            out += QLatin1Char('M');
            break;
        case 'n':
            out += QLatin1Char('m');
            break;
        case 'h':
            out += QLatin1Char('H');
            break;
        case 'd':
        case 'y':
        case 's':
            out += c.toLower();
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString FormatSettings::formatDate(const QDate& date) {
    return date.toString(toQtFormat(shortDate()));
}

QString FormatSettings::formatDateTime(const QDateTime& dt) {
    const QString d = formatDate(dt.date());
    if (dt.time() == QTime(0, 0))
        return d;
    return d + QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace norva::data
