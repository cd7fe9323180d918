/*
 * Gives SQLite the server's arithmetic, text, date and rounding rules through SQL functions with
 * the names sqliteDialect writes into statements. registerOn installs the kFunctions table on a
 * connection, and SQLite then calls the functions while it evaluates a statement. Operands are
 * sorted by their run-time type: text in the stored date form counts as a date, and other text is
 * converted where a number is needed. textOf is the shared way from a value to the text the server
 * would show, and results and errors leave through the call's context. Only TRANSLATE keeps
 * something between rows, a character map that SQLite holds and frees.
 */
#include "platform/engines/sqlite/SqliteOracleFunctions.h"

#include "platform/engines/sqlite/OracleDateFormat.h"
#include "platform/engines/sqlite/SqliteValues.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace norva::platform::db {

namespace {

// The session's date format (what SET_NLS_PARAMETERS stands for): how a date becomes text and
// how text compared with a date becomes one.
const QString& sessionDateFormat() {
    static const QString f = QStringLiteral("DD/MM/YYYY HH24:MI:SS");
    return f;
}

constexpr auto isNull = &SqliteValues::isNull;
constexpr auto resultError = &SqliteValues::resultError;
constexpr auto resultNumber = &SqliteValues::resultNumber;
constexpr auto resultText = &SqliteValues::resultText;

QString utf8(sqlite3_value* v) {
    return SqliteValues::text(v);
}

// 'YYYY-MM-DD HH:MM:SS', the stored form of a date.
bool isStoredDate(sqlite3_value* v, QDateTime* out) {
    if (sqlite3_value_type(v) != SQLITE_TEXT || sqlite3_value_bytes(v) != 19)
        return false;
    // Exactly 19 bytes are known to be there, so the loop below can index without looking for a
    // terminator.
    const auto* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
    for (int i = 0; i < 19; ++i) {
        const char c = s[i];
        const bool ok = (i == 4 || i == 7)     ? c == '-'
                        : i == 10              ? c == ' '
                        : (i == 13 || i == 16) ? c == ':'
                                               : c >= '0' && c <= '9';
        if (!ok)
            return false;
    }
    // The pattern still lets through impossible dates such as '2024-02-30 10:00:00'. Parsing
    // rejects them, and the value then counts as ordinary text.
    const QDateTime dt =
        QDateTime::fromString(QString::fromLatin1(s, 19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        return false;
    if (out)
        *out = dt;
    return true;
}

QString numberText(double v) {
    // Whole values print without a decimal point, so 5.0 becomes "5". The 1e15 limit keeps the
    // cast to qint64 in range; a NaN fails the first test and an infinity the second.
    if (std::nearbyint(v) == v && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    // Fixed notation keeps exponents out of the text. Trimming zeros stops at the point, so 2.5
    // goes from "2.500000000000000" to "2.5" while the zeros of the whole part stay.
    QString s = QString::number(v, 'f', 15);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // The zero before the point is dropped, sign kept: 0.5 gives ".5" and -0.5 gives "-.5".
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

// A number as the server reads it from a value: numbers as they are, text converted (blanks
// around allowed); anything else is the server's "invalid number".
bool numberOf(sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT: {
        bool ok = false;
        *out = utf8(v).trimmed().toDouble(&ok);
        return ok;
    }
    // NULL ends here too, so callers test for it first; otherwise it would be reported as an
    // invalid number instead of giving NULL.
    default:
        return false;
    }
}

// A position or a count as a whole number, clamped before the cast: 1e20 or an infinity is
// past any text, and converting it as it is would be undefined; not a number counts as 0.
qint64 wholeNumber(double v) {
    if (std::isnan(v))
        return 0;
    // Fractions are cut toward zero: 2.9 counts as 2 and -2.9 as -2.
    return qint64(std::clamp(std::trunc(v), -1e15, 1e15));
}

const QString& invalidNumber() {
    static const QString m = QStringLiteral("ORA-01722: número inválido");
    return m;
}

QDateTime plusDays(const QDateTime& date, double days) {
    // Rounded to whole seconds because fractions of a day are rarely exact in binary: 1/24 of a
    // day comes to 3600 seconds even if the product falls just short.
    return date.addSecs(qint64(std::llround(days * 86400.0)));
}

void fnConcat(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL joins as empty text, so 'a' with NULL gives 'a'; only when both sides are empty is the
    // result NULL.
    const QString text =
        SqliteOracleFunctions::textOf(argv[0]) + SqliteOracleFunctions::textOf(argv[1]);
    if (text.isEmpty())
        return sqlite3_result_null(ctx);
    resultText(ctx, text);
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    double a = 0, b = 0;
    if (!numberOf(argv[0], &a) || !numberOf(argv[1], &b))
        return resultError(ctx, invalidNumber());
    // Tested after conversion, so a text '0' is caught as well. Both operands are doubles by now,
    // so 7 by 2 gives 3.5 and not SQLite's integer 3.
    if (b == 0)
        return resultError(ctx, QStringLiteral("ORA-01476: o divisor é igual a zero"));
    resultNumber(ctx, a / b);
}

void integerOrReal(sqlite3_context* ctx, sqlite3_value* x, sqlite3_value* y, double a, double b,
                   bool add) {
    // Two integers are computed in 64 bits, which stays exact above 2^53 where a double loses
    // digits. On overflow the result falls back to the double sum or difference, so `a` and `b`
    // must already hold the values of `x` and `y`.
    if (sqlite3_value_type(x) == SQLITE_INTEGER && sqlite3_value_type(y) == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_value_int64(x);
        const sqlite3_int64 j = sqlite3_value_int64(y);
        sqlite3_int64 r = 0;
        if (!(add ? __builtin_add_overflow(i, j, &r) : __builtin_sub_overflow(i, j, &r)))
            return sqlite3_result_int64(ctx, r);
    }
    resultNumber(ctx, add ? a + b : a - b);
}

void fnAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime d1, d2;
    // Dates are recognised before any number conversion, since a stored date is also text and
    // would otherwise fail as an invalid number.
    const bool date1 = isStoredDate(argv[0], &d1);
    const bool date2 = isStoredDate(argv[1], &d2);
    if (date1 && date2)
        return resultError(ctx, QStringLiteral("ORA-00975: data + data não é permitido"));
    double a = 0, b = 0;
    // Only the operand that is not a date is converted; the other number stays 0 and is not used.
    if ((!date1 && !numberOf(argv[0], &a)) || (!date2 && !numberOf(argv[1], &b)))
        return resultError(ctx, invalidNumber());
    // The number counts days, on either side: '2024-06-30 12:00:00' plus 0.5 gives '2024-07-01
    // 00:00:00'.
    if (date1 || date2)
        return resultText(ctx,
                          OracleDateFormat::toStorage(date1 ? plusDays(d1, b) : plusDays(d2, a)));
    integerOrReal(ctx, argv[0], argv[1], a, b, true);
}

void fnSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    QDateTime d1, d2;
    const bool date1 = isStoredDate(argv[0], &d1);
    const bool date2 = isStoredDate(argv[1], &d2);
    // secsTo runs from the second date to the first, so the sign is that of first minus second:
    // '2024-01-02 12:00:00' less '2024-01-01 00:00:00' is 129600 seconds, or 1.5 days.
    if (date1 && date2)
        return resultNumber(ctx, double(d2.secsTo(d1)) / 86400.0);
    // From here on the second operand cannot be a date, which is why it is converted
    // unconditionally below.
    if (date2)
        return resultError(ctx, QStringLiteral("ORA-00932: tipos de dados inconsistentes: "
                                               "esperava NUMBER, obteve DATE"));
    double a = 0, b = 0;
    if ((!date1 && !numberOf(argv[0], &a)) || !numberOf(argv[1], &b))
        return resultError(ctx, invalidNumber());
    if (date1)
        return resultText(ctx, OracleDateFormat::toStorage(plusDays(d1, -b)));
    integerOrReal(ctx, argv[0], argv[1], a, b, false);
}

// ORA_AS(column, literal): the literal as the server compares it with the column's value.
void fnAs(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]))
        return sqlite3_result_null(ctx);
    // Without a date in the column the literal goes back untouched, type included, and SQLite
    // compares as usual. A NULL column value takes this way too.
    if (!isStoredDate(argv[0], nullptr))
        return sqlite3_result_value(ctx, argv[1]);
    QString error;
    // The literal is brought to the stored form, whose text order is also date order: '05/03/2024
    // 00:00:00' becomes '2024-03-05 00:00:00'. Text that does not parse fails the statement
    // instead of comparing as plain text.
    const QDateTime d = OracleDateFormat::parse(utf8(argv[1]), sessionDateFormat(), &error);
    if (!d.isValid())
        return resultError(ctx, error);
    resultText(ctx, OracleDateFormat::toStorage(d));
}

void fnLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The length is that of the server's text: 0.5 counts as ".5", so 2, and a stored date as its
    // 10 characters without the time. Code points are counted, so a surrogate pair is one
    // character.
    const QString text = SqliteOracleFunctions::textOf(argv[0]);
    if (text.isEmpty())
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, text.toUcs4().size());
}

// INSTR(text, part [, position [, occurrence]]): 1-based, a negative position searches
// backwards from that many characters before the end; 0 when not found.
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    double position = 1, occurrence = 1;
    if ((argc > 2 && !numberOf(argv[2], &position)) ||
        (argc > 3 && !numberOf(argv[3], &occurrence)))
        return resultError(ctx, invalidNumber());
    const qint64 pos = wholeNumber(position);
    const qint64 occ = wholeNumber(occurrence);
    // Checked after truncation, so a position of 0.5 is refused like 0.
    if (pos == 0 || occ < 1)
        return resultError(ctx, QStringLiteral("ORA-01428: argumento fora do intervalo"));
    const QString text = SqliteOracleFunctions::textOf(argv[0]);
    const QString part = SqliteOracleFunctions::textOf(argv[1]);
    if (text.isEmpty() || part.isEmpty())
        return sqlite3_result_null(ctx);
    qint64 found = 0;
    qsizetype at = -1;
    if (pos > 0) {
        // After a hit the search moves on by one place, not by the length of `part`, so
        // overlapping matches count: the second 'aa' in 'aaaa' is at 2.
        at = pos - 1;
        while (found < occ) {
            at = text.indexOf(part, at);
            if (at < 0)
                break;
            if (++found < occ)
                ++at;
        }
    } else {
        // Position -1 starts at the last character, and each further hit lies before the previous
        // one: in 'abcabc', 'bc' from -1 is found at 5, and its second occurrence at 2.
        at = text.size() + pos;
        // The test on `at` is needed because lastIndexOf takes a negative start as counted from
        // the end. After a hit at index 0 the step back gives -1, which would start over at the
        // last character.
        while (found < occ && at >= 0) {
            at = text.lastIndexOf(part, at);
            if (at < 0)
                break;
            if (++found < occ)
                --at;
        }
    }
    if (at < 0 || found < occ)
        return sqlite3_result_int64(ctx, 0);
    // Characters, not UTF-16 units.
    sqlite3_result_int64(ctx, text.left(at).toUcs4().size() + 1);
}

// ROUND and TRUNC of a number to `places` decimals, or of a date to its day (ROUND: from noon
// on, the next day).
void roundOrTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round) {
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    QDateTime d;
    if (isStoredDate(argv[0], &d)) {
        if (argc > 1) {
            // Only units that mean the day are accepted. Others, such as 'MM', raise an error
            // rather than being cut to the day.
            const QString unit = utf8(argv[1]).trimmed().toUpper();
            if (unit != QLatin1String("DD") && unit != QLatin1String("DDD") &&
                unit != QLatin1String("J"))
                return resultError(ctx, QStringLiteral("ORA-01899: formato de data não "
                                                       "suportado neste banco: %1")
                                            .arg(unit));
        }
        QDateTime day(d.date(), QTime(0, 0));
        // '2024-01-31 11:59:59' rounds to '2024-01-31 00:00:00', and from 12:00:00 on to
        // '2024-02-01 00:00:00'.
        if (round && d.time().hour() >= 12)
            day = day.addDays(1);
        return resultText(ctx, OracleDateFormat::toStorage(day));
    }
    double v = 0, places = 0;
    if (!numberOf(argv[0], &v) || (argc > 1 && !numberOf(argv[1], &places)))
        return resultError(ctx, invalidNumber());
    // Negative places work left of the point: 1250 to -2 places scales to 12.5, rounds to 13 and
    // comes back as 1300.
    const double scale = std::pow(10.0, std::trunc(places));
    // Half away from zero, on the decimal the user sees (2.675 rounds to 2.68).
    const double scaled = v * scale;
    // The nudge, away from zero, makes up for binary error and serves TRUNC too: 0.29 * 100 is
    // slightly under 29 and would be cut to 28. It grows with the value, with a floor of 1e-9 for
    // small ones.
    const double nudged = scaled + std::copysign(1e-9 * std::max(1.0, std::fabs(scaled)), scaled);
    const double r = round ? std::round(nudged) : std::trunc(nudged);
    resultNumber(ctx, r / scale);
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTrunc(ctx, argc, argv, true);
}

void fnTrunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    roundOrTrunc(ctx, argc, argv, false);
}

// The character map of TRANSLATE(text, from, to), built once per statement: the lists are
// literals in every use, and the function runs on every row a search reads.
class TranslateMap {
public:
    // Lies above the last Unicode code point, 0x10FFFF, so it cannot be mistaken for a real
    // counterpart.
    static constexpr char32_t kDropped = 0xFFFFFFFF;

    TranslateMap(QByteArray fromUtf8, QByteArray toUtf8)
        : m_fromUtf8(std::move(fromUtf8))
        , m_toUtf8(std::move(toUtf8)) {
        // Characters start out mapped to themselves, so those not listed in `from` pass through.
        for (char32_t c = 0; c < m_latin.size(); ++c)
            m_latin[c] = c;
        const QList<uint> from = QString::fromUtf8(m_fromUtf8).toUcs4();
        const QList<uint> to = QString::fromUtf8(m_toUtf8).toUcs4();
        // A character listed twice keeps its first counterpart; one past the end of `to` goes.
        QSet<char32_t> seen;
        for (qsizetype i = 0; i < from.size(); ++i) {
            const char32_t c = from.at(i);
            if (seen.contains(c))
                continue;
            seen.insert(c);
            // With `from` 'ÁÉ-' and `to` 'AE', Á becomes A, É becomes E and the hyphen is dropped.
            const char32_t mapped = i < to.size() ? char32_t(to.at(i)) : kDropped;
            // Set for a listed ASCII character even if it maps to itself or is dropped. That can
            // only cost the shortcut in translateWith, not change a result.
            if (c < 0x80)
                m_mapsAscii = true;
            if (c < m_latin.size())
                m_latin[c] = mapped;
            else
                m_other.insert(c, mapped);
        }
    }

    bool builtFrom(sqlite3_value* from, sqlite3_value* to) const {
        return same(m_fromUtf8, from) && same(m_toUtf8, to);
    }
    // Whether text made of ASCII alone comes out as it went in.
    bool keepsAscii() const { return !m_mapsAscii; }

    // Null when nothing changes.
    QString applied(const QString& text) const {
        QString out;
        bool changed = false;
        // Besides saving reallocations, this makes `out` non-null. Text that loses all its
        // characters then comes back empty rather than null, which translateWith would take for
        // "nothing changed".
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text.at(i).unicode();
            qsizetype units = 1;
            // A valid surrogate pair is looked up as one code point; a lone surrogate is looked up
            // as it stands.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                text.at(i + 1).isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
                units = 2;
            }
            const char32_t mapped = c < m_latin.size() ? m_latin[c] : m_other.value(c, c);
            if (mapped != c)
                changed = true;
            if (mapped == c)
                out.append(QStringView(text).mid(i, units));
            else if (mapped != kDropped)
                appendUcs4(out, mapped);
            // The loop's own increment covers the first unit, so only the second half of a pair is
            // skipped here.
            i += units - 1;
        }
        return changed ? out : QString();
    }

private:
    static bool same(const QByteArray& bytes, sqlite3_value* v) {
        // Sizes are compared first, so memcmp reads only bytes both sides have.
        return sqlite3_value_bytes(v) == bytes.size() &&
               std::memcmp(sqlite3_value_text(v), bytes.constData(), size_t(bytes.size())) == 0;
    }
    static void appendUcs4(QString& out, char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }

    // The lists as received, kept so that builtFrom can tell whether the map still fits the
    // arguments.
    QByteArray m_fromUtf8;
    QByteArray m_toUtf8;
    std::array<char32_t, 256> m_latin{};
    QHash<char32_t, char32_t> m_other;
    bool m_mapsAscii = false;
};

bool isAscii(const unsigned char* text, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

// TRANSLATE(text, from, to): each character of `from` in the text becomes the character at the
// same place in `to`, or goes when `to` is shorter. Numbers and dates are translated as the
// server writes them as text; NULL anywhere, or an empty result, is NULL.
void translateWith(sqlite3_context* ctx, sqlite3_value* value, const TranslateMap& map) {
    // A stored date is ASCII as well, but it must come out as dd/mm/yyyy, so it may not take the
    // shortcut below.
    const bool plainText =
        sqlite3_value_type(value) == SQLITE_TEXT && !isStoredDate(value, nullptr);
    if (plainText && map.keepsAscii() &&
        isAscii(sqlite3_value_text(value), sqlite3_value_bytes(value)))
        return sqlite3_result_value(ctx, value);
    const QString text = SqliteOracleFunctions::textOf(value);
    const QString out = map.applied(text);
    // Unchanged text returns the original value without a copy. A number or date still becomes its
    // text, so 5 gives '5'.
    if (out.isNull())
        return plainText ? sqlite3_result_value(ctx, value) : resultText(ctx, text);
    if (out.isEmpty())
        return sqlite3_result_null(ctx);
    resultText(ctx, out);
}

void fnTranslate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i) {
        if (isNull(argv[i]))
            return sqlite3_result_null(ctx);
    }
    // SQLite ties the kept map to argument 1 alone, while `to` could differ from the last call, so
    // builtFrom compares both lists before the map is used again.
    const auto* kept = static_cast<const TranslateMap*>(sqlite3_get_auxdata(ctx, 1));
    if (kept && kept->builtFrom(argv[1], argv[2]))
        return translateWith(ctx, argv[0], *kept);
    const auto bytesOf = [](sqlite3_value* v) {
        return QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                          sqlite3_value_bytes(v));
    };
    auto* map = new TranslateMap(bytesOf(argv[1]), bytesOf(argv[2]));
    translateWith(ctx, argv[0], *map);
    // Kept for the next row while the list stays the same; SQLite may drop it at any time, even
    // before this call returns, so it is handed over last.
    sqlite3_set_auxdata(ctx, 1, map, [](void* p) { delete static_cast<TranslateMap*>(p); });
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

struct FunctionDef {
    const char* name;
    int args;
    Fn fn;
};

// One row for each accepted argument count. The functions trust argc to stay within these counts,
// so a new row needs a function that reads no more arguments than it declares.
const FunctionDef kFunctions[] = {
    {"ORA_CONCAT", 2, fnConcat}, {"ORA_DIV", 2, fnDiv},
    {"ORA_ADD", 2, fnAdd},       {"ORA_SUB", 2, fnSub},
    {"ORA_AS", 2, fnAs},         {"ORA_LENGTH", 1, fnLength},
    {"ORA_INSTR", 2, fnInstr},   {"ORA_INSTR", 3, fnInstr},
    {"ORA_INSTR", 4, fnInstr},   {"ORA_ROUND", 1, fnRound},
    {"ORA_ROUND", 2, fnRound},   {"ORA_TRUNC", 1, fnTrunc},
    {"ORA_TRUNC", 2, fnTrunc},   {"ORA_TRANSLATE", 3, fnTranslate},
};

} // namespace

QString SqliteOracleFunctions::textOf(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return numberText(sqlite3_value_double(value));
    default: {
        QDateTime d;
        // The time is left out, so '2024-03-05 14:30:00' reads '05/03/2024' wherever this text is
        // used: concatenation, length, search and translation.
        if (isStoredDate(value, &d))
            return d.toString(QStringLiteral("dd/MM/yyyy"));
        return utf8(value);
    }
    }
}

int SqliteOracleFunctions::registerOn(sqlite3* db) {
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for the same arguments. It holds because the
    // functions depend on their arguments and on fixed formats only; one that read changing state
    // would have to go without it.
    constexpr int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const FunctionDef& f : kFunctions) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr,
                                                  nullptr, nullptr);
        // Stops at the first failure and returns SQLite's code; functions registered before it
        // stay on the connection.
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace norva::platform::db
