#pragma once

#include <QDateTime>
#include <QString>

namespace norva::platform::db {

// TO_DATE(text, format) as Oracle reads it: DD, MM, YYYY, YY, RR, HH24, HH/HH12, MI, SS, AM/PM;
// any punctuation in the format matches any punctuation in the text, and the text may stop
// early (the missing parts take their defaults: first day, current month and year, midnight).
class OracleDateFormat {
public:
    // An invalid QDateTime and `error` set when the text does not fit the format.
    static QDateTime parse(const QString& text, const QString& format, QString* error);
    // The form dates are stored in: 'YYYY-MM-DD HH:MM:SS'.
    static QString toStorage(const QDateTime& value);
};

} // namespace norva::platform::db
