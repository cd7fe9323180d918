/*
 * Reads a date by walking the format and the text side by side, each with its own position. Format
 * elements consume digits or a meridian word and fill in fields that start at their defaults.
 * Ranges are checked only after the whole text is read, because the valid days depend on month and
 * year, which may come later. The first problem ends the parse with an Oracle-style message.
 */
#include "platform/engines/sqlite/OracleDateFormat.h"

namespace norva::platform::db {

namespace {

// Whitespace counts as punctuation here too.
bool isPunct(QChar c) {
    return !c.isLetterOrNumber();
}

} // namespace

QDateTime OracleDateFormat::parse(const QString& text, const QString& format, QString* error) {
    const QDate today = QDate::currentDate();
    int year = today.year(), month = today.month(), day = 1;
    int hour = 0, minute = 0, second = 0;
    bool pm = false, meridian = false;
    const QString fmt = format.toUpper();
    int f = 0;
    int t = 0;
    // `error` may be null and is left untouched on success, so callers must test the returned
    // value's validity.
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return QDateTime();
    };
    // Takes at most maxDigits and stops early at a non-digit: with DDMM, "1503" gives 15 and 3. No
    // digit at all is a failure.
    auto number = [&](int maxDigits, int* out) {
        int digits = 0;
        int value = 0;
        while (t < text.size() && digits < maxDigits && text[t].isDigit()) {
            value = value * 10 + text[t].digitValue();
            ++t;
            ++digits;
        }
        *out = value;
        return digits > 0;
    };
    while (f < fmt.size()) {
        if (t >= text.size())
            break; // the rest of the format takes its defaults
        if (isPunct(fmt[f]) || fmt[f].isSpace()) {
            // A run of separators matches a run of any length, even none: "15032024" fits
            // DD/MM/YYYY.
            while (f < fmt.size() && (isPunct(fmt[f]) || fmt[f].isSpace()))
                ++f;
            while (t < text.size() && (isPunct(text[t]) || text[t].isSpace()))
                ++t;
            continue;
        }
        const QStringView rest = QStringView(fmt).mid(f);
        bool ok = true;
        // Longer elements are tested before their prefixes: if HH came before HH24, the "24" left
        // over would be refused as unknown.
        if (rest.startsWith(u"YYYY")) {
            ok = number(4, &year);
            f += 4;
        } else if (rest.startsWith(u"RR") || rest.startsWith(u"YY")) {
            const int start = t;
            ok = number(rest.startsWith(u"RRRR") ? 4 : 2, &year);
            // The century is added by digits read, not by element length: RRRR turns "49" into
            // 2049 and "50" into 1950, but keeps "1987".
            if (ok && t - start <= 2)
                year += year < 50 ? 2000 : 1900;
            f += rest.startsWith(u"RRRR") ? 4 : 2;
        } else if (rest.startsWith(u"MM")) {
            ok = number(2, &month);
            f += 2;
        } else if (rest.startsWith(u"DD")) {
            ok = number(2, &day);
            f += 2;
        } else if (rest.startsWith(u"HH24")) {
            ok = number(2, &hour);
            f += 4;
        } else if (rest.startsWith(u"HH12") || rest.startsWith(u"HH")) {
            ok = number(2, &hour);
            meridian = true;
            f += rest.startsWith(u"HH12") ? 4 : 2;
        } else if (rest.startsWith(u"MI")) {
            ok = number(2, &minute);
            f += 2;
        } else if (rest.startsWith(u"SS")) {
            ok = number(2, &second);
            f += 2;
        } else if (rest.startsWith(u"AM") || rest.startsWith(u"PM")) {
            // Either element accepts either word; the text decides. A single leftover character
            // fails the comparison, so moving t past the end does no harm.
            const QString word = text.mid(t, 2).toUpper();
            ok = word == QLatin1String("AM") || word == QLatin1String("PM");
            pm = word == QLatin1String("PM");
            t += 2;
            f += 2;
        } else {
            // Reached only while text remains, so an unknown element after the end of the text
            // goes unreported.
            return fail(
                QStringLiteral("ORA-01821: formato de data não reconhecido: %1").arg(format));
        }
        if (!ok)
            return fail(QStringLiteral("ORA-01858: um caractere não numérico foi encontrado onde "
                                       "um numérico era esperado"));
    }
    while (t < text.size() && text[t].isSpace())
        ++t;
    if (t < text.size())
        return fail(QStringLiteral("ORA-01830: a máscara de formato de data termina antes de "
                                   "converter toda a string de entrada"));
    if (month < 1 || month > 12)
        return fail(QStringLiteral("ORA-01843: não é um mês válido"));
    if (meridian) {
        if (hour < 1 || hour > 12)
            return fail(QStringLiteral("ORA-01849: a hora deve estar entre 1 e 12"));
        // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // The month must already be in range here. 29/02/2023 is refused, as that month has 28 days;
    // year 0, which QDate lacks, has 0 days and fails as well.
    const QDate date(year, month, 1);
    if (day < 1 || day > date.daysInMonth())
        return fail(QStringLiteral("ORA-01847: o dia do mês deve estar entre 1 e o último dia "
                                   "do mês"));
    if (hour > 23 || minute > 59 || second > 59)
        return fail(QStringLiteral("ORA-01850: a hora deve estar entre 0 e 23"));
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The same pattern SqliteCursor::bindValue() writes for a QDateTime, so both compare equal as
// text. An invalid value gives an empty string.
QString OracleDateFormat::toStorage(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace norva::platform::db
