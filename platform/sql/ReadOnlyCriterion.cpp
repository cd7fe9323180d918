#include "platform/sql/ReadOnlyCriterion.h"

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlHostCatalog.h"
#include "platform/sql/SqlTokenizer.h"

#include <QVarLengthArray>
#include <algorithm>
#include <iterator>
#include <optional>

namespace norva::platform::db {

namespace {

// Sorted: looked up by binary search.
constexpr QStringView kFunctions[] = {
    u"ABS",   u"AVG",    u"CAST", u"COALESCE", u"COUNT", u"INSTR",   u"LENGTH",
    u"LOWER", u"LTRIM",  u"MAX",  u"MIN",      u"NVL",   u"REPLACE", u"ROUND",
    u"RTRIM", u"SUBSTR", u"SUM",  u"TO_DATE",  u"TRIM",  u"TRUNC",   u"UPPER",
};

// Words after which "(" opens a list, a sub-select or a group, not a call. Sorted.
constexpr QStringView kKeywords[] = {
    u"ALL",    u"AND",    u"ANY",    u"AS",     u"BETWEEN", u"BY",     u"CASE", u"DISTINCT",
    u"ELSE",   u"ESCAPE", u"EXCEPT", u"EXISTS", u"FROM",    u"HAVING", u"IN",   u"INTERSECT",
    u"IS",     u"JOIN",   u"LIKE",   u"MINUS",  u"NOT",     u"ON",     u"OR",   u"PRIOR",
    u"SELECT", u"SOME",   u"THEN",   u"UNION",  u"WHEN",    u"WHERE",
};

bool sortedContains(const QStringView* begin, const QStringView* end, QStringView word) {
    const QStringView* at = std::lower_bound(begin, end, word);
    return at != end && *at == word;
}

bool isKeyword(QStringView word) {
    return sortedContains(std::begin(kKeywords), std::end(kKeywords), word);
}

// The engines fold only a to z in an unquoted name: "ſubstr" is not SUBSTR to them.
QString asciiUpper(QStringView text) {
    QString out = text.toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return out;
}

// The catalogs and the server's administrative functions (pg_read_file, pg_terminate_backend,
// pg_advisory_lock...) all go by these names; no column or table of a criterion does.
bool namesTheServerItself(const QString& part) {
    const QString upper = asciiUpper(part);
    return upper.startsWith(u"PG_") || upper == u"INFORMATION_SCHEMA";
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The body of a Unicode-escaped quoted name (U&"...") as PostgreSQL reads it: escape followed by
// four hexadecimal digits, or by "+" and six, or doubled for itself. Nothing when the body is not
// valid there (the server refuses it too).
std::optional<QString> unicodeUnescaped(QStringView body, QChar escape) {
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != escape) {
            out.append(body[i]);
            continue;
        }
        if (i + 1 < body.size() && body[i + 1] == escape) {
            out.append(escape);
            ++i;
            continue;
        }
        const bool wide = i + 1 < body.size() && body[i + 1] == u'+';
        const qsizetype digits = wide ? 6 : 4;
        const qsizetype from = i + (wide ? 2 : 1);
        if (from + digits > body.size())
            return std::nullopt;
        char32_t code = 0;
        for (qsizetype k = 0; k < digits; ++k) {
            const int d = hexDigit(body[from + k]);
            if (d < 0)
                return std::nullopt;
            code = code * 16 + char32_t(d);
        }
        if (code == 0 || code > 0x10FFFF)
            return std::nullopt;
        out.append(QString::fromUcs4(&code, 1));
        i = from + digits - 1;
    }
    return out;
}

struct Scan {
    QStringView sql;
    const std::vector<SqlToken>& tokens;

    bool significant(size_t i) const {
        const SqlTokenKind k = tokens[i].kind;
        return k != SqlTokenKind::Whitespace && k != SqlTokenKind::LineComment &&
               k != SqlTokenKind::BlockComment;
    }
    size_t next(size_t i) const {
        while (i < tokens.size() && !significant(i))
            ++i;
        return i;
    }
    // The significant token before i, or tokens.size() when there is none.
    size_t previous(size_t i) const {
        while (i > 0) {
            --i;
            if (significant(i))
                return i;
        }
        return tokens.size();
    }
    QStringView text(size_t i) const { return sql.mid(tokens[i].begin, tokens[i].length); }
    bool is(size_t i, SqlTokenKind kind) const {
        return i < tokens.size() && tokens[i].kind == kind;
    }
    bool isName(size_t i) const {
        return is(i, SqlTokenKind::Identifier) || is(i, SqlTokenKind::QuotedIdentifier);
    }
    bool isOp(size_t i, QStringView op) const {
        return is(i, SqlTokenKind::Operator) && text(i) == op;
    }
    // Written against each other, with nothing between.
    bool adjacent(size_t a, size_t b) const {
        return b < tokens.size() && tokens[a].begin + tokens[a].length == tokens[b].begin;
    }
    static QString unquoted(QStringView quoted) {
        return quoted.mid(1, quoted.size() - 2)
            .toString()
            .replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }

    // One part of a name as the engine reads it: unquoted folded to upper case, quoted without
    // its quotes, U&"..." [UESCAPE '?'] with its escapes decoded. `last` is its last token.
    struct Part {
        QString name;
        bool plain = false; // unquoted: may be a keyword or a built-in
        bool valid = true;
        size_t last = 0;
    };
    Part part(size_t i) const {
        Part p;
        p.last = i;
        if (tokens[i].kind == SqlTokenKind::Identifier) {
            const QStringView t = text(i);
            if ((t == u"U" || t == u"u") && isOp(i + 1, u"&") && adjacent(i, i + 1) &&
                is(i + 2, SqlTokenKind::QuotedIdentifier) && adjacent(i + 1, i + 2))
                return unicodePart(i + 2);
            p.name = asciiUpper(t);
            p.plain = true;
            return p;
        }
        p.name = unquoted(text(i));
        return p;
    }
    Part unicodePart(size_t quoted) const {
        Part p;
        p.last = quoted;
        QChar escape = u'\\';
        const size_t u = next(quoted + 1);
        if (is(u, SqlTokenKind::Identifier) && asciiUpper(text(u)) == u"UESCAPE") {
            const size_t e = next(u + 1);
            const QStringView lit = is(e, SqlTokenKind::String) ? text(e) : QStringView();
            if (lit.size() != 3) {
                p.valid = false;
                return p;
            }
            escape = lit[1];
            p.last = e;
        }
        const QStringView t = text(quoted);
        std::optional<QString> name = unicodeUnescaped(t.mid(1, t.size() - 2), escape);
        if (!name) {
            p.valid = false;
            return p;
        }
        p.name = name->replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return p;
    }
};

// A dotted name that runs a host routine or takes a sequence's value without parentheses.
// Parts compare folded: a quoted "norva" on PostgreSQL is the schema NORVA.
bool runsWithoutParentheses(const QVarLengthArray<QString, 4>& written) {
    QVarLengthArray<QString, 4> parts;
    for (const QString& p : written)
        parts.append(asciiUpper(p));
    const qsizetype n = parts.size();
    if (n >= 2 && (parts.last() == u"NEXTVAL" || parts.last() == u"CURRVAL"))
        return true;
    if (n >= 2 && SqlHostCatalog::isHostSchema(parts[0]) &&
        (SqlHostCatalog::isPackage(parts[0], parts[1]) ||
         SqlHostCatalog::isRoutine(parts[0], parts[1])))
        return true;
    return n >= 2 && !SqlHostCatalog::packageSchema(parts[0]).isEmpty();
}

} // namespace

bool ReadOnlyCriterion::isAllowedFunction(QStringView name) {
    return sortedContains(std::begin(kFunctions), std::end(kFunctions), name);
}

QString ReadOnlyCriterion::refused(QStringView criterion) {
    const SqlTokenList list = SqlTokenizer::tokenize(criterion);
    const Scan s{criterion, list.tokens};
    const size_t n = list.tokens.size();
    for (size_t i = 0; i < n; ++i) {
        const SqlToken& t = list.tokens[i];
        if (t.kind == SqlTokenKind::BlockComment) {
            // PostgreSQL nests block comments: what closes the first "/*" here may leave the
            // server still inside a comment, and what this check takes for a literal it reads as
            // code.
            if (s.text(i).mid(2).contains(u"/*"))
                return QStringLiteral("/*");
            continue;
        }
        if (!s.significant(i))
            continue;
        if (t.kind == SqlTokenKind::Operator) {
            const QStringView op = s.text(i);
            for (const QChar c : op)
                if (c == u'$' || c == u'[' || c == u']' || c == u'`')
                    return op.toString();
            if (op != u"(")
                continue;
            // What a name check below does not judge: a "(" after a literal, a number or a sign
            // that PostgreSQL reads as part of a name (any character beyond ASCII).
            const size_t before = s.previous(i);
            if (before >= n || s.isName(before))
                continue;
            const SqlTokenKind k = list.tokens[before].kind;
            const QStringView b = s.text(before);
            if (k == SqlTokenKind::String || k == SqlTokenKind::Number ||
                k == SqlTokenKind::Parameter ||
                (k == SqlTokenKind::Operator && b.back().unicode() > 127))
                return b.toString() + u'(';
            continue;
        }
        if (!s.isName(i))
            continue;
        // The whole dotted name, each part as the engine reads it, then what follows it.
        Scan::Part head = s.part(i);
        bool plain = head.plain;
        bool valid = head.valid;
        QVarLengthArray<QString, 4> parts{head.name};
        i = head.last;
        while (s.isOp(s.next(i + 1), u".") && s.isName(s.next(s.next(i + 1) + 1))) {
            const Scan::Part p = s.part(s.next(s.next(i + 1) + 1));
            parts.append(p.name);
            valid = valid && p.valid;
            plain = false;
            i = p.last;
        }
        const QStringView written =
            criterion.mid(t.begin, list.tokens[i].begin + list.tokens[i].length - t.begin);
        if (!valid || std::any_of(parts.begin(), parts.end(), namesTheServerItself))
            return written.toString();
        if (s.isOp(s.next(i + 1), u"(")) {
            // Only an unquoted name is a keyword or a built-in; a quoted one names a function
            // exactly as written.
            if (!plain || (!isKeyword(parts[0]) && !isAllowedFunction(parts[0])))
                return written.toString();
        } else if (runsWithoutParentheses(parts)) {
            return written.toString();
        }
    }
    return QString();
}

void ReadOnlyCriterion::check(QStringView criterion) {
    const QString name = refused(criterion);
    if (name.isEmpty())
        return;
    throw SqlError(
        QStringLiteral("O critério usa \"%1\", que não pode ser usado num critério de seleção: "
                       "ele só pode ler os dados, com as funções UPPER, LOWER, NVL, SUBSTR, "
                       "TO_DATE, TRUNC, ROUND e outras funções de leitura do banco.")
            .arg(name));
}

} // namespace norva::platform::db
