#include "platform/sql/ReadOnlyCriterion.h"

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlHostCatalog.h"
#include "platform/sql/SqlTokenizer.h"

#include <QVarLengthArray>
#include <algorithm>
#include <iterator>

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
    QStringView text(size_t i) const { return sql.mid(tokens[i].begin, tokens[i].length); }
    bool isName(size_t i) const {
        return i < tokens.size() && (tokens[i].kind == SqlTokenKind::Identifier ||
                                     tokens[i].kind == SqlTokenKind::QuotedIdentifier);
    }
    bool isOp(size_t i, QStringView op) const {
        return i < tokens.size() && tokens[i].kind == SqlTokenKind::Operator && text(i) == op;
    }
    // A name part as the server reads it: unquoted upper-cased, quoted without its quotes.
    QString part(size_t i) const {
        const QStringView t = text(i);
        if (tokens[i].kind == SqlTokenKind::QuotedIdentifier)
            return t.mid(1, t.size() - 2)
                .toString()
                .replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return t.toString().toUpper();
    }
};

// A dotted name that runs a host routine or takes a sequence's value without parentheses.
bool runsWithoutParentheses(const QVarLengthArray<QString, 4>& parts) {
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
    for (size_t i = s.next(0); i < n; i = s.next(i + 1)) {
        const SqlToken& t = list.tokens[i];
        if (t.kind == SqlTokenKind::Operator) {
            const QStringView op = s.text(i);
            for (const QChar c : op)
                if (c == u'$' || c == u'[' || c == u']' || c == u'`')
                    return op.toString();
            continue;
        }
        if (!s.isName(i))
            continue;
        // The whole dotted name, then what follows it.
        const size_t first = i;
        QVarLengthArray<QString, 4> parts{s.part(i)};
        while (s.isOp(s.next(i + 1), u".") && s.isName(s.next(s.next(i + 1) + 1))) {
            i = s.next(s.next(i + 1) + 1);
            parts.append(s.part(i));
        }
        const QStringView written =
            criterion.mid(t.begin, list.tokens[i].begin + list.tokens[i].length - t.begin);
        const bool call = s.isOp(s.next(i + 1), u"(");
        if (call) {
            // Only an unquoted name is a keyword or a built-in; a quoted one names a function
            // exactly as written.
            const bool plain =
                parts.size() == 1 && list.tokens[first].kind == SqlTokenKind::Identifier;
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
