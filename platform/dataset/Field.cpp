/*
 * Converts between the variants a query holds and the typed values and texts the rest of the
 * program works with. A Field keeps no value of its own: reads and writes go to the query by
 * column index. The conversions follow separate rules. coerce() is strict and turns an incoming
 * value into the form of the field's class, the typed reads take whatever variant is present, and
 * textOf() and formatted() produce text, the latter by the session locale that the fields share. A
 * value that coerce() or a numeric or date read cannot convert raises SqlError with the field's
 * name in the message.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/Query.h"
#include "platform/sql/SqlError.h"

#include <algorithm>
#include <cmath>

namespace norva::platform::db {

namespace {

// One locale for the whole program, created on first use. It is returned by reference so that
// setDisplayLocale() can replace it in place.
QLocale& sessionLocale() {
    static QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

} // namespace

bool Field::parseNumber(const QString& text, double* out) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(' '));
    // A comma marks the Brazilian form, where dots only group: "1.234,56" becomes "1234.56".
    // Without a comma the dot is the decimal point, so "1234.5" passes unchanged.
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

namespace {

// Tries the date-and-time forms, then the date-only ones, which give midnight. Each format has to
// match the whole text; when none does, the result is an invalid QDateTime.
QDateTime parseDateTime(const QString& text) {
    static const char* const formats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",
                                          "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss"};
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(text, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    for (const char* f : {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(text, QLatin1String(f));
        if (d.isValid())
            return QDateTime(d, QTime(0, 0));
    }
    return {};
}

// Text an engine stores as it is: no NUL (PostgreSQL cuts the text there, a C string ends there)
// and no half of a surrogate pair (it has no UTF-8 form; it would be written as something else).
// Except U+DC80 to U+DCFF alone: the form in which the SQLite cursor keeps a stored byte that is
// not UTF-8, written back as that byte, so the part of a text the user did not touch stays as it
// was.
bool storableText(const QString& s) {
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isNull())
            return false;
        // A proper pair is stepped over as a whole, so the test below sees only unpaired halves.
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() && (c.unicode() < 0xDC80 || c.unicode() > 0xDCFF))
            return false;
    }
    return true;
}

// Counts code points, not UTF-16 units: a character outside the basic plane takes two units in `s`
// but counts as one.
qsizetype characterCount(const QString& s) {
    return s.toUcs4().size();
}

} // namespace

QVariant Field::value() const {
    return m_query->fieldValue(m_index);
}

// The fallback hands `read` a temporary, so `read` must return its result by value and keep no
// reference to the variant.
template <typename F> auto Field::withValue(F&& read) const {
    // A read-once loop reads every field of every row: the typed reads look at the value where
    // the query holds it instead of copying it out.
    if (const QVariant* held = m_query->heldFieldValue(m_index))
        return read(*held);
    return read(value());
}

bool Field::isNull() const {
    return withValue([](const QVariant& v) { return v.isNull(); });
}

void Field::setValue(const QVariant& v) {
    m_query->setFieldValue(m_index, v);
}

QVariant Field::oldValue() const {
    return m_query->fieldOldValue(m_index);
}

bool Field::modified() const {
    return m_query->fieldModified(m_index);
}

QString Field::displayTextOf(const QVariant& v) const {
    if (v.isNull())
        return {};
    // The mask applies to text and unclassified fields; for other classes it is ignored here and
    // formatted() decides.
    if (!m_mask.isEmpty() && (m_class == FieldClass::String || m_class == FieldClass::Unknown))
        return m_mask.format(textOf(v));
    return formatted(v);
}

QString Field::formatted(const QVariant& v) {
    if (v.metaType().id() != QMetaType::Double)
        return textOf(v);
    const double d = v.toDouble();
    // From 1e15 on, 15 significant digits no longer cover the whole part, so the general form is
    // used.
    if (!std::isfinite(d) || std::fabs(d) >= 1e15)
        return textOf(v);
    // Whole numbers skip the locale, so a code such as 12345 is not shown as "12.345".
    if (d == std::floor(d))
        return QString::number(d, 'f', 0);
    // As many decimals as the value has (to 15 significant digits), at least two.
    const QString plain = QString::number(d, 'g', 15);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    int decimals =
        point < 0 || plain.contains(QLatin1Char('e')) ? 2 : int(plain.size() - point - 1);
    decimals = std::clamp(decimals, 2, 15);
    return sessionLocale().toString(d, 'f', decimals);
}

void Field::setDisplayLocale(const QLocale& locale) {
    sessionLocale() = locale;
}

QLocale Field::displayLocale() {
    return sessionLocale();
}

// Null gives null for every class, and so does empty text. The field's class picks the conversion,
// and the result is a new variant; neither `v` nor the field changes.
QVariant Field::coerce(const QVariant& v) const {
    if (v.isNull())
        return {};
    const int type = v.metaType().id();
    const bool text = type == QMetaType::QString || type == QMetaType::QChar;
    const QString trimmed = text ? v.toString().trimmed() : QString();
    // Checked ahead of the class switch, so it covers text meant for any class. Byte arrays are
    // not text at this point; the String and Memo case checks them after decoding.
    if (text && !storableText(v.toString()))
        throw SqlError(QStringLiteral("O valor informado para o campo %1 contém um caractere que "
                                      "não pode ser gravado (caractere nulo ou inválido).")
                           .arg(m_name));
    // A number wider than its column: refused here with a message, instead of an overflow in
    // the engine (PostgreSQL) or a value no other program reads back (SQLite).
    const auto fitting = [this, &v](auto n) -> QVariant {
        // `m_size` counts digits before the decimal point: with 5, 99999.99 passes and 100000 is
        // refused. Zero means the size is unknown and turns the check off.
        if (m_size > 0 && std::fabs(double(n)) >= std::pow(10.0, m_size))
            throw SqlError(QStringLiteral("O valor %1 é grande demais para o campo %2: cabem no "
                                          "máximo %3 dígitos antes da vírgula.")
                               .arg(v.toString(), m_name)
                               .arg(m_size));
        return n;
    };
    switch (m_class) {
    case FieldClass::String:
    case FieldClass::Memo: {
        const QString s =
            type == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : textOf(v);
        if (s.isEmpty())
            return {};
        if (!storableText(s)) // bytes read as text
            throw SqlError(QStringLiteral("O valor informado para o campo %1 contém um caractere "
                                          "que não pode ser gravado (caractere nulo ou "
                                          "inválido).")
                               .arg(m_name));
        // The unit count is compared first because it is cheap and never below the character
        // count; only a text that exceeds it needs the exact count. Memo fields have no limit
        // here.
        if (m_class == FieldClass::String && m_size > 0 && s.size() > m_size &&
            characterCount(s) > m_size)
            throw SqlError(QStringLiteral("O valor informado para o campo %1 tem %2 caracteres; o "
                                          "máximo é %3.")
                               .arg(m_name)
                               .arg(characterCount(s))
                               .arg(m_size));
        return s;
    }
    case FieldClass::Integer: {
        if (text) {
            if (trimmed.isEmpty())
                return {};
            bool ok = false;
            // Read directly as an integer first, because a detour through double would lose digits
            // beyond 2^53.
            const qint64 i = trimmed.toLongLong(&ok);
            if (ok)
                return fitting(i);
            double d = 0;
            // Accepts a whole number written with separators: "1.234,00" gives 1234, while "12,5"
            // is refused. The 9.0e18 bound lies below 2^63, about 9.22e18, so the cast cannot
            // overflow.
            if (parseNumber(trimmed, &d) && d == std::floor(d) && std::fabs(d) < 9.0e18)
                return fitting(qint64(d));
            throw SqlError(QStringLiteral("\"%1\" não é um valor inteiro válido para o campo %2.")
                               .arg(v.toString(), m_name));
        }
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) >= 9.0e18)
            throw SqlError(QStringLiteral("\"%1\" não é um valor inteiro válido para o campo %2.")
                               .arg(v.toString(), m_name));
        // A numeric value with a fraction is rounded, halves away from zero: 2.5 gives 3. The same
        // fraction given as text is refused above.
        return fitting(qint64(std::llround(d)));
    }
    case FieldClass::Float: {
        double d = 0;
        if (text) {
            if (trimmed.isEmpty())
                return {};
            if (!parseNumber(trimmed, &d))
                throw SqlError(QStringLiteral("\"%1\" não é um número válido para o campo %2.")
                                   .arg(v.toString(), m_name));
            return fitting(d);
        }
        bool ok = false;
        d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw SqlError(QStringLiteral("\"%1\" não é um número válido para o campo %2.")
                               .arg(v.toString(), m_name));
        return fitting(d);
    }
    case FieldClass::DateTime: {
        // Date-times pass unchanged and plain dates get midnight; anything else has to parse as
        // text.
        if (type == QMetaType::QDateTime)
            return v.toDateTime();
        if (type == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QString s = text ? trimmed : v.toString().trimmed();
        if (s.isEmpty())
            return {};
        const QDateTime dt = parseDateTime(s);
        if (!dt.isValid())
            throw SqlError(
                QStringLiteral("\"%1\" não é uma data válida para o campo %2.").arg(s, m_name));
        return dt;
    }
    case FieldClass::Blob: {
        const QByteArray b =
            type == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        // An empty byte array becomes null, the same rule as for empty text.
        if (b.isEmpty())
            return {};
        return b;
    }
    case FieldClass::Unknown:
        break;
    }
    // A field without a known class keeps the variant's own type; only empty text is changed, to
    // null.
    if (text && v.toString().isEmpty())
        return {};
    return v;
}

QString Field::textOf(const QVariant& v) {
    if (v.isNull())
        return {};
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Midnight stands for "no time given", so just the date is shown. parseDateTime() turns
        // that text back into midnight, so the value survives being shown and typed again.
        if (dt.time() == QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Double:
        // Always a dot and no grouping, whatever the session locale, unlike formatted().
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

QString Field::asString() const {
    return withValue([](const QVariant& v) { return textOf(v); });
}

qint64 Field::asInteger() const {
    return withValue([this](const QVariant& v) { return integerOf(v); });
}

// Null reads as 0, so a caller that must tell the two apart asks isNull(). Fractions are cut
// toward zero, 2.9 giving 2, whereas coerce() rounds.
qint64 Field::integerOf(const QVariant& v) const {
    if (v.isNull())
        return 0;
    bool ok = false;
    const int type = v.metaType().id();
    // A number with a fraction or an exponent goes through the range check below: converting
    // one beyond the 64-bit range is undefined, in Qt's conversion as in ours.
    if (type != QMetaType::Double && type != QMetaType::Float) {
        const qint64 r = v.toLongLong(&ok);
        if (ok)
            return r;
    }
    // Also reached by text that is no plain integer, such as "12.5", which gives 12.
    const double d = v.toDouble(&ok);
    // The bounds are exclusive because 2^63 is exact as a double but one more than the largest
    // qint64.
    if (ok && std::isfinite(d) && d > -0x1p63 && d < 0x1p63)
        return qint64(d);
    throw SqlError(QStringLiteral("\"%1\" não é um valor inteiro válido para o campo %2.")
                       .arg(v.toString(), m_name));
}

double Field::asFloat() const {
    return withValue([this](const QVariant& v) { return floatOf(v); });
}

// Text is read with a dot as decimal point and without parseNumber(), so "1,5" held as text throws
// here.
double Field::floatOf(const QVariant& v) const {
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double r = v.toDouble(&ok);
    if (!ok)
        throw SqlError(QStringLiteral("\"%1\" não é um valor numérico válido para o campo %2.")
                           .arg(v.toString(), m_name));
    return r;
}

QDateTime Field::asDateTime() const {
    return withValue([this](const QVariant& v) { return dateTimeOf(v); });
}

QDateTime Field::dateTimeOf(const QVariant& v) const {
    if (v.isNull())
        return {};
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    // Text held in place of a date is tried as ISO first, then year-first with a space, then
    // day-first with and without a time; the first valid reading wins. A date alone gives
    // midnight.
    const QString s = v.toString().trimmed();
    QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(s, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    if (!dt.isValid())
        throw SqlError(
            QStringLiteral("\"%1\" não é uma data válida para o campo %2.").arg(s, m_name));
    return dt;
}

// Text comes out as its UTF-8 bytes, matching what coerce() stores for a Blob field. Null gives an
// empty array.
QByteArray Field::asBytes() const {
    return withValue([](const QVariant& v) -> QByteArray {
        if (v.isNull())
            return {};
        if (v.metaType().id() == QMetaType::QByteArray)
            return v.toByteArray();
        return v.toString().toUtf8();
    });
}

} // namespace norva::platform::db
