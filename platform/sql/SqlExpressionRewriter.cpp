/*
 * Adapts the expressions of a tokenized Oracle statement to an engine's semantic rules, and throws
 * SqlError for Oracle constructs it refuses. run() drops blanks and comments, decides whether
 * reading is worthwhile, pairs the parentheses and lets statementRange() hand each possible start
 * of an expression to a precedence-climbing reader. The SQL text itself is not changed: rules
 * leave edits on tokens, as text before, after or instead of them. Two numberings coexist: the
 * reader's cursors are positions in m_sig, while Operand bounds and edits are indexes into
 * m_tokens; token() converts the first into the second.
 */
#include "platform/sql/SqlExpressionRewriter.h"

#include "platform/sql/SqlError.h"
#include "platform/sql/SqlWordTable.h"

namespace norva::platform::db {

// The words that steer the reading. An identifier that is none of them comes out as None and is
// read as an ordinary name or call, so EXISTS (...) passes as a function call.
enum class SqlExpressionRewriter::Word : unsigned char {
    None,
    Clause, // a word that ends an expression and starts none (FROM, AS, ORDER, ...)
    And,
    Or,
    Not,
    Like,
    Escape,
    Between,
    In,
    Is,
    Null,
    Case,
    End,
    Prior,
    Rownum,
    Decode,
    Connect,
    Start,
    With,
    By,
    Sysdate,
    TypedLiteral, // DATE '...', TIMESTAMP '...'
};

namespace {

using Word = SqlExpressionRewriter::Word;

// Built once, at the first call, and shared by all rewriters. lookUp() rejects words shorter than
// 2 or longer than 9 characters before it searches here, so a longer word added to this table is
// found only if that bound is raised too.
const SqlWordTable& wordTable() {
    static const SqlWordTable table({
        {QStringLiteral("AND"), int(Word::And)},
        {QStringLiteral("OR"), int(Word::Or)},
        {QStringLiteral("NOT"), int(Word::Not)},
        {QStringLiteral("LIKE"), int(Word::Like)},
        {QStringLiteral("ESCAPE"), int(Word::Escape)},
        {QStringLiteral("BETWEEN"), int(Word::Between)},
        {QStringLiteral("IN"), int(Word::In)},
        {QStringLiteral("IS"), int(Word::Is)},
        {QStringLiteral("NULL"), int(Word::Null)},
        {QStringLiteral("CASE"), int(Word::Case)},
        {QStringLiteral("END"), int(Word::End)},
        {QStringLiteral("PRIOR"), int(Word::Prior)},
        {QStringLiteral("ROWNUM"), int(Word::Rownum)},
        {QStringLiteral("DECODE"), int(Word::Decode)},
        {QStringLiteral("CONNECT"), int(Word::Connect)},
        {QStringLiteral("START"), int(Word::Start)},
        {QStringLiteral("WITH"), int(Word::With)},
        {QStringLiteral("BY"), int(Word::By)},
        {QStringLiteral("SYSDATE"), int(Word::Sysdate)},
        {QStringLiteral("DATE"), int(Word::TypedLiteral)},
        {QStringLiteral("TIMESTAMP"), int(Word::TypedLiteral)},
        {QStringLiteral("SELECT"), int(Word::Clause)},
        {QStringLiteral("FROM"), int(Word::Clause)},
        {QStringLiteral("WHERE"), int(Word::Clause)},
        {QStringLiteral("GROUP"), int(Word::Clause)},
        {QStringLiteral("ORDER"), int(Word::Clause)},
        {QStringLiteral("HAVING"), int(Word::Clause)},
        {QStringLiteral("AS"), int(Word::Clause)},
        {QStringLiteral("ON"), int(Word::Clause)},
        {QStringLiteral("USING"), int(Word::Clause)},
        {QStringLiteral("JOIN"), int(Word::Clause)},
        {QStringLiteral("INNER"), int(Word::Clause)},
        {QStringLiteral("LEFT"), int(Word::Clause)},
        {QStringLiteral("RIGHT"), int(Word::Clause)},
        {QStringLiteral("FULL"), int(Word::Clause)},
        {QStringLiteral("OUTER"), int(Word::Clause)},
        {QStringLiteral("CROSS"), int(Word::Clause)},
        {QStringLiteral("NATURAL"), int(Word::Clause)},
        {QStringLiteral("UNION"), int(Word::Clause)},
        {QStringLiteral("ALL"), int(Word::Clause)},
        {QStringLiteral("ANY"), int(Word::Clause)},
        {QStringLiteral("SOME"), int(Word::Clause)},
        {QStringLiteral("MINUS"), int(Word::Clause)},
        {QStringLiteral("INTERSECT"), int(Word::Clause)},
        {QStringLiteral("EXCEPT"), int(Word::Clause)},
        {QStringLiteral("DISTINCT"), int(Word::Clause)},
        {QStringLiteral("UNIQUE"), int(Word::Clause)},
        {QStringLiteral("ASC"), int(Word::Clause)},
        {QStringLiteral("DESC"), int(Word::Clause)},
        {QStringLiteral("NULLS"), int(Word::Clause)},
        {QStringLiteral("INTO"), int(Word::Clause)},
        {QStringLiteral("VALUES"), int(Word::Clause)},
        {QStringLiteral("SET"), int(Word::Clause)},
        {QStringLiteral("UPDATE"), int(Word::Clause)},
        {QStringLiteral("DELETE"), int(Word::Clause)},
        {QStringLiteral("INSERT"), int(Word::Clause)},
        {QStringLiteral("RETURNING"), int(Word::Clause)},
        {QStringLiteral("FOR"), int(Word::Clause)},
        {QStringLiteral("OF"), int(Word::Clause)},
        {QStringLiteral("NOWAIT"), int(Word::Clause)},
        {QStringLiteral("WHEN"), int(Word::Clause)},
        {QStringLiteral("THEN"), int(Word::Clause)},
        {QStringLiteral("ELSE"), int(Word::Clause)},
    });
    return table;
}

// Deeper nesting than any statement a person writes; deeper text is refused, not recursed into.
constexpr int kMaxDepth = 200;

// ASCII digits only; QChar::isDigit() would also accept the decimal digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// '05/03/2024', '5-3-24', '05.03.2024 10:30', '05/03/2024 10:30:15': a date as people type it.
bool looksLikeDate(QStringView literal) {
    // The bounds count the two quotes: the shortest form, '1/1/24', has 8 characters and the
    // longest, '05/03/2024 10:30:15', has 21.
    if (literal.size() < 8 || literal.size() > 21)
        return false;
    const QStringView s = literal.mid(1, literal.size() - 2);
    qsizetype i = 0;
    // Takes as many digits as it can up to max and fails below min. A digit beyond max is left in
    // place, where the next separator or the final end check rejects it.
    auto digits = [&](int min, int max) {
        int n = 0;
        while (i < s.size() && isDigit(s[i]) && n < max) {
            ++i;
            ++n;
        }
        return n >= min;
    };
    auto separator = [&](QStringView allowed) {
        if (i < s.size() && allowed.contains(s[i])) {
            ++i;
            return true;
        }
        return false;
    };
    // Only the shape is checked, not the calendar: '99/99/2024' passes, and so do mixed separators
    // such as '5/3-24'. The day and month take one or two digits, the year two to four.
    if (!digits(1, 2) || !separator(u"/-.") || !digits(1, 2) || !separator(u"/-.") || !digits(2, 4))
        return false;
    if (i == s.size())
        return true;
    if (!separator(u" ") || !digits(1, 2) || !separator(u":") || !digits(2, 2))
        return false;
    // Seconds are optional, but whatever follows the minutes must be a colon and exactly two
    // digits.
    if (i < s.size() && (!separator(u":") || !digits(2, 2)))
        return false;
    return i == s.size();
}

// -2.5, 0, 17: a number that reads back as the same text (no leading zeros, no trailing
// decimal zeros, no sign but a minus), short enough to stay exact.
bool isPlainNumber(QStringView literal) {
    const QStringView s = literal.mid(1, literal.size() - 2);
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    const qsizetype digitsFrom = i;
    while (i < s.size() && isDigit(s[i]))
        ++i;
    // At least one digit must precede the point, so '.5' fails. '007' fails because it would read
    // back as 7, while '0.5' passes since its whole part is a single zero.
    const qsizetype whole = i - digitsFrom;
    if (whole == 0 || whole > 15 || (whole > 1 && s[digitsFrom] == u'0'))
        return false;
    if (i == s.size())
        return !(s == u"-0");
    // The last character is tested only once a point is known to follow the whole part: '10' has
    // already been accepted above, while '1.50' and '1.' fail here. Anything but a point, as in
    // '1e5', fails too.
    if (s[i] != u'.' || i + 1 == s.size() || s.back() == u'0')
        return false;
    for (++i; i < s.size(); ++i) {
        if (!isDigit(s[i]))
            return false;
    }
    // The limit counts the sign and the point as well as the digits.
    return s.size() <= 17;
}

// A rule's template cut around its operands. The operands stay where they are in the statement, so
// the fixed pieces are attached to the tokens around them instead of being filled in with
// QString::arg.
struct Template {
    QString prefix;
    QString middle;
    QString suffix;
};

// "f(%1, %2)" gives "f(", ", " and ")"; a template with %1 alone gives an empty middle. The
// template must contain %1, and %1 must come before %2, because the pieces are cut in that order.
Template split(const QString& tpl) {
    const qsizetype a = tpl.indexOf(QLatin1String("%1"));
    const qsizetype b = tpl.indexOf(QLatin1String("%2"));
    if (b < 0)
        return {tpl.left(a), QString(), tpl.mid(a + 2)};
    return {tpl.left(a), tpl.mid(a + 2, b - a - 2), tpl.mid(b + 2)};
}

} // namespace

SqlExpressionRewriter::SqlExpressionRewriter(const SqlSemanticRules& rules, QStringView sql,
                                             const std::vector<SqlToken>& tokens)
    : m_rules(rules)
    , m_sql(sql)
    , m_tokens(tokens) {}

// Called once per identifier by rulesApply(), which keeps the result in m_words. A quoted
// identifier is a different token kind, so a column named "ORDER" in quotes is not taken for the
// keyword.
SqlExpressionRewriter::Word SqlExpressionRewriter::lookUp(const SqlToken& t) const {
    if (t.kind != SqlTokenKind::Identifier || t.length < 2 || t.length > 9)
        return Word::None;
    // The words are ASCII: a name with any other character is none of them.
    return Word(wordTable().find(m_sql.mid(t.begin, t.length), int(Word::None)));
}

// pos is a position in m_sig, not a token index.
QStringView SqlExpressionRewriter::text(int pos) const {
    const SqlToken& t = m_tokens[size_t(token(pos))];
    return m_sql.mid(t.begin, t.length);
}

// A position outside m_sig gives false, so callers may look one or two tokens ahead without
// checking the end. The range limit hi of the caller is not considered here. Comparing two
// characters is enough because the operators asked for have no more.
bool SqlExpressionRewriter::isOp(int pos, QStringView op) const {
    if (pos < 0 || pos >= int(m_sig.size()))
        return false;
    const SqlToken& t = m_tokens[size_t(token(pos))];
    if (t.kind != SqlTokenKind::Operator || t.length != op.size())
        return false;
    const QChar* c = m_sql.data() + t.begin;
    return c[0] == op[0] && (t.length == 1 || c[1] == op[1]);
}

// Always throws, which is why the cases that call it need no break. The position reported is that
// of the character in the statement, counted from 1; a pos past the last significant token reports
// the end of the text.
void SqlExpressionRewriter::refuse(int pos, const char* what) const {
    const int at = pos < int(m_sig.size()) ? m_tokens[size_t(token(pos))].begin : int(m_sql.size());
    throw SqlError(QStringLiteral("Comando SQL não suportado neste banco (%1, posição %2): %3")
                       .arg(QString::fromUtf8(what))
                       .arg(at + 1)
                       .arg(m_sql.toString()));
}

// The edits are allocated at the first change, one per token, so an empty m_edits means that
// nothing was rewritten and must not be indexed. The size does not change again within a run, so a
// reference obtained here stays valid while other tokens are edited.
SqlExpressionRewriter::Edit& SqlExpressionRewriter::edit(int tokenIndex) {
    if (m_edits.empty())
        m_edits.resize(m_tokens.size());
    return m_edits[size_t(tokenIndex)];
}

// Reads the tokens from begin up to, not including, end. All state is reset first; m_depth needs
// it because a refusal thrown inside expression() skips the decrement there.
void SqlExpressionRewriter::run(int begin, int end) {
    m_edits.clear();
    m_sig.clear();
    m_words.clear();
    m_depth = 0;
    if (!rulesApply(begin, end))
        return;
    // Pairs the parentheses once with a stack, so that parenthesised() finds the closing one
    // without searching. One without a partner keeps -1.
    m_match.assign(m_sig.size(), -1);
    m_open.clear();
    for (int p = 0; p < int(m_sig.size()); ++p) {
        if (isOp(p, u"(")) {
            m_open.push_back(p);
        } else if (isOp(p, u")") && !m_open.empty()) {
            m_match[size_t(m_open.back())] = p;
            m_match[size_t(p)] = m_open.back();
            m_open.pop_back();
        }
    }
    statementRange(0, int(m_sig.size()));
}

// Most statements the module runs have no operator, literal or word that a rule rewrites or
// refuses: reading their expressions would find nothing to do.
bool SqlExpressionRewriter::rulesApply(int begin, int end) {
    // Besides deciding, this method fills m_sig and m_words, which the whole reading depends on.
    // The loop therefore goes on to the end even after apply has become true.
    const bool likeRule = !m_rules.likeOperand.isEmpty() || !m_rules.likeWithoutEscape.isEmpty();
    bool apply = false;
    m_sig.reserve(size_t(end - begin));
    m_words.reserve(size_t(end - begin));
    for (int i = begin; i < end; ++i) {
        const SqlToken& t = m_tokens[size_t(i)];
        switch (t.kind) {
        case SqlTokenKind::Whitespace:
        case SqlTokenKind::LineComment:
        case SqlTokenKind::BlockComment:
            continue;
        case SqlTokenKind::Identifier: {
            // Identifiers push their own entries and continue; the other kinds that count share
            // the pushes after the switch. m_sig and m_words must grow together, since one
            // position indexes both.
            const Word w = lookUp(t);
            m_words.push_back(w);
            m_sig.push_back(i);
            // The Oracle-only words count whatever the rules are, because the reading refuses
            // them, some only in a certain context. LIKE counts only if a rule concerns it.
            if (w == Word::Connect || w == Word::Start || w == Word::Prior || w == Word::Rownum ||
                w == Word::Decode || (w == Word::Like && likeRule))
                apply = true;
            continue;
        }
        case SqlTokenKind::Operator: {
            // ||, /, + and - have rules (and "(+)" is refused); * and the comparisons only
            // matter with a literal beside them.
            const QChar c = m_sql[t.begin];
            if (t.length == 1 ? (c == u'/' || c == u'+' || c == u'-') : c == u'|')
                apply = true;
            break;
        }
        case SqlTokenKind::String: {
            const QStringView literal = m_sql.mid(t.begin, t.length);
            // A size of 2 is the two quotes alone, the empty text. Other literals have no rule of
            // their own; if they stand beside an operator that has one, the operator already sets
            // apply.
            if (literal.size() == 2 || looksLikeDate(literal) || isPlainNumber(literal))
                apply = true;
            break;
        }
        default:
            break;
        }
        m_words.push_back(Word::None);
        m_sig.push_back(i);
    }
    // Nesting deeper than any expression can go in this many tokens is refused by the reading.
    return apply || int(m_sig.size()) >= kMaxDepth - 1;
}

// Reads everything between lo and hi, hi excluded, without knowing the grammar of statements:
// clause words and commas are stepped over, and an expression is read wherever one can start. This
// serves whole statements, subqueries, argument lists and the inside of CASE alike.
void SqlExpressionRewriter::statementRange(int lo, int hi) {
    int pos = lo;
    while (pos < hi) {
        const SqlToken& t = m_tokens[size_t(token(pos))];
        bool starts = false;
        switch (t.kind) {
        case SqlTokenKind::String:
        case SqlTokenKind::Number:
        case SqlTokenKind::Parameter:
        case SqlTokenKind::QuotedIdentifier:
            starts = true;
            break;
        case SqlTokenKind::Identifier: {
            const Word w = word(pos);
            // Refused only as a pair, so a column that happens to be named CONNECT or START is
            // still read as a name.
            if (w == Word::Connect && pos + 1 < hi && word(pos + 1) == Word::By)
                refuse(pos, "consulta hierárquica CONNECT BY do Oracle");
            if (w == Word::Start && pos + 1 < hi && word(pos + 1) == Word::With)
                refuse(pos, "consulta hierárquica START WITH do Oracle");
            // The words left out here cannot begin an operand. LIKE, BETWEEN, IN and IS are let
            // through, but wordOperand() then reports no operand and the step below moves past
            // them.
            starts = w != Word::Clause && w != Word::And && w != Word::Or && w != Word::End &&
                     w != Word::Escape && w != Word::By && w != Word::With;
            break;
        }
        case SqlTokenKind::Operator:
            starts = isOp(pos, u"(") || isOp(pos, u"+") || isOp(pos, u"-");
            break;
        default:
            break;
        }
        const int before = pos;
        if (starts)
            expression(pos, hi, Precedence::Any);
        // An expression that finds no operand leaves pos where it was; without this step the loop
        // would never end.
        if (pos == before)
            ++pos;
    }
}

// Reads from the parenthesis at open and leaves pos after its partner. The contents may be a
// subquery, a list or an expression, so they go through statementRange(). The result is
// Kind::Other: a parenthesised column is not taken as the column of a date comparison.
SqlExpressionRewriter::Operand SqlExpressionRewriter::parenthesised(int& pos, int hi, int open) {
    if (isOp(open + 1, u"+") && isOp(open + 2, u")"))
        refuse(open, "junção externa (+) do Oracle; use LEFT JOIN");
    const int close = m_match[size_t(open)];
    // The parenthesis is unclosed, or closes beyond the range being read, as it may inside a CASE
    // cut at its END. The rest of the range is then read as its contents, so pos never passes hi.
    if (close < 0 || close >= hi) {
        statementRange(open + 1, hi);
        pos = hi;
        return {token(open), token(hi - 1), Kind::Other};
    }
    statementRange(open + 1, close);
    pos = close + 1;
    return {token(open), token(close), Kind::Other};
}

// Reads one operand with its signs, without any binary operator after it. Where none can start, it
// returns an invalid operand and leaves pos alone, which is how expression() and statementRange()
// learn that there was nothing to read.
SqlExpressionRewriter::Operand SqlExpressionRewriter::unary(int& pos, int hi) {
    if (pos >= hi)
        return {};
    const int first = token(pos);
    const SqlToken& t = m_tokens[size_t(first)];
    switch (t.kind) {
    case SqlTokenKind::String:
        return stringLiteral(pos);
    case SqlTokenKind::Number:
        ++pos;
        return {first, first, Kind::Number};
    case SqlTokenKind::Parameter:
        ++pos;
        return {first, first, Kind::Other};
    case SqlTokenKind::Operator:
        if (isOp(pos, u"("))
            return parenthesised(pos, hi, pos);
        if (isOp(pos, u"+") || isOp(pos, u"-"))
            return signedOperand(pos, hi);
        return {};
    case SqlTokenKind::Identifier: {
        Operand operand;
        if (wordOperand(pos, hi, operand))
            return operand;
        // NULL and SYSDATE look like names but are no columns; as Kind::Other they do not make a
        // date literal beside them take their type.
        const Word w = word(pos);
        return nameOrCall(pos, hi,
                          w == Word::Null || w == Word::Sysdate ? Kind::Other : Kind::Name);
    }
    case SqlTokenKind::QuotedIdentifier:
        return nameOrCall(pos, hi, Kind::Name);
    default:
        return {};
    }
}

// Oracle treats the empty text as NULL, hence a rule of its own. It is returned as Kind::Other,
// not as a string, so compared() does not treat it as a literal. The number check waits until
// compared(), where the other side is known.
SqlExpressionRewriter::Operand SqlExpressionRewriter::stringLiteral(int& pos) {
    const int first = token(pos);
    const QStringView s = text(pos);
    ++pos;
    if (s.size() == 2) {
        if (!m_rules.emptyText.isEmpty()) {
            Edit& e = edit(first);
            e.replaced = true;
            e.replacement = m_rules.emptyText;
        }
        return {first, first, Kind::Other};
    }
    return {first, first, looksLikeDate(s) ? Kind::DateString : Kind::String};
}

SqlExpressionRewriter::Operand SqlExpressionRewriter::signedOperand(int& pos, int hi) {
    const int first = token(pos);
    // A run of signs in one step: "- - - 1" must not recurse once per sign.
    while (pos < hi && (isOp(pos, u"+") || isOp(pos, u"-")))
        ++pos;
    // unary() rather than expression(): a sign belongs to the operand next to it, so "-a * b" is
    // read as (-a) * b.
    const Operand inner = unary(pos, hi);
    if (!inner.valid())
        return {first, first, Kind::Other};
    // A signed number remains a number literal, so "3 - -5" still counts as two literals in
    // arithmetic(). Anything else with a sign becomes Kind::Other.
    return {first, inner.last, inner.kind == Kind::Number ? Kind::Number : Kind::Other};
}

// Returns true when the word settles the matter, even if the answer is that no operand starts here
// (operand invalid, pos unmoved). False means that the caller should read the word as a plain name
// or call.
bool SqlExpressionRewriter::wordOperand(int& pos, int hi, Operand& operand) {
    const int first = token(pos);
    switch (word(pos)) {
    case Word::Clause:
    case Word::And:
    case Word::Or:
    case Word::End:
    case Word::Escape:
    case Word::Like:
    case Word::Between:
    case Word::In:
    case Word::Is:
    case Word::By:
    case Word::With:
        // A word that continues or ends an expression: no operand here.
        operand = {};
        return true;
    case Word::Not: {
        ++pos;
        // NOT takes in the operators that bind at least as tightly as itself, so in "NOT a = 1 AND
        // b = 2" it covers only a = 1 and the AND is left to the caller.
        const Operand inner = expression(pos, hi, Precedence::Not);
        operand = {first, inner.valid() ? inner.last : first, Kind::Other};
        return true;
    }
    case Word::Case:
        operand = caseExpression(pos, hi);
        return true;
    case Word::Prior:
        refuse(pos, "consulta hierárquica PRIOR do Oracle");
    case Word::Rownum:
        refuse(pos, "pseudocoluna ROWNUM do Oracle");
    case Word::Decode:
        // Only the call is refused; a column named DECODE falls through to nameOrCall().
        if (isOp(pos + 1, u"("))
            refuse(pos, "função DECODE do Oracle; use CASE");
        return false;
    case Word::TypedLiteral:
        // The word and its string form one operand, and the string skips stringLiteral(), so no
        // rule touches it. Without a string after it, DATE is an ordinary name.
        if (pos + 1 < hi && m_tokens[size_t(token(pos + 1))].kind == SqlTokenKind::String) {
            pos += 2;
            operand = {first, token(pos - 1), Kind::Other};
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Finds the END that belongs to this CASE by counting nested ones: "CASE WHEN a THEN CASE ... END
// END" counts 1, 2, 1, 0. WHEN, THEN and ELSE are clause words, so statementRange() reads the
// expressions between them separately. If END is missing, the rest of the range is taken.
SqlExpressionRewriter::Operand SqlExpressionRewriter::caseExpression(int& pos, int hi) {
    const int first = token(pos);
    int depth = 0;
    int end = pos;
    for (; end < hi; ++end) {
        const Word w = word(end);
        if (w == Word::Case)
            ++depth;
        else if (w == Word::End && --depth == 0)
            break;
    }
    statementRange(pos + 1, end);
    pos = end < hi ? end + 1 : hi;
    return {first, token(pos - 1), Kind::Other};
}

SqlExpressionRewriter::Operand SqlExpressionRewriter::nameOrCall(int& pos, int hi, Kind kind) {
    // A (dotted) name, perhaps a function call or "name.*".
    const int first = token(pos);
    auto isNameAt = [&](int p) {
        if (p >= hi)
            return false;
        const SqlTokenKind k = m_tokens[size_t(token(p))].kind;
        return k == SqlTokenKind::Identifier || k == SqlTokenKind::QuotedIdentifier;
    };
    int p = pos;
    // Each step skips a point and the name after it: for A.B.C, p goes from A to B to C.
    while (p + 2 < hi && isOp(p + 1, u".") && isNameAt(p + 2))
        p += 2;
    // Without this, the star of "t.*" would be left behind and taken for a multiplication.
    if (p + 2 < hi && isOp(p + 1, u".") && isOp(p + 2, u"*")) {
        pos = p + 3;
        return {first, token(p + 2), Kind::Other};
    }
    pos = p + 1;
    // The kind passed in applies only to a bare name; with arguments the operand is a call that
    // reaches to its closing parenthesis. The arguments receive their own edits while they are
    // read.
    if (pos < hi && isOp(pos, u"(")) {
        const Operand call = parenthesised(pos, hi, pos);
        return {first, call.last, Kind::Call};
    }
    return {first, token(p), kind};
}

namespace {

using Op = SqlExpressionRewriter::BinaryOperator::Op;
using Precedence = SqlExpressionRewriter::Precedence;

// The operators written with symbols, as the tokenizer gives them (one or two characters).
struct SymbolOperator {
    // Two characters and the terminating zero.
    char16_t text[3];
    Op op;
    Precedence precedence;
};

// The whole token is compared, so "<" cannot match "<=" and the order of the rows does not matter.
// Concatenation ranks with + and -, as in Oracle: "a || b + c" is (a || b) + c.
constexpr SymbolOperator kSymbolOperators[] = {
    {u"||", Op::Concat, Precedence::Additive},    {u"+", Op::Add, Precedence::Additive},
    {u"-", Op::Sub, Precedence::Additive},        {u"*", Op::Mul, Precedence::Multiplicative},
    {u"/", Op::Div, Precedence::Multiplicative},  {u"=", Op::Compare, Precedence::Comparison},
    {u"<", Op::Compare, Precedence::Comparison},  {u">", Op::Compare, Precedence::Comparison},
    {u"<=", Op::Compare, Precedence::Comparison}, {u">=", Op::Compare, Precedence::Comparison},
    {u"<>", Op::Compare, Precedence::Comparison}, {u"!=", Op::Compare, Precedence::Comparison},
    {u"^=", Op::Compare, Precedence::Comparison},
};

// The operators written with words.
struct WordOperator {
    Word word;
    Op op;
    Precedence precedence;
};

// The negated forms need no rows: binaryOperator() looks past the NOT and finds the plain word
// here.
constexpr WordOperator kWordOperators[] = {
    {Word::Or, Op::Or, Precedence::Or},
    {Word::And, Op::And, Precedence::And},
    {Word::Like, Op::Like, Precedence::Comparison},
    {Word::Between, Op::Between, Precedence::Comparison},
    {Word::In, Op::In, Precedence::Comparison},
    {Word::Is, Op::Is, Precedence::Comparison},
};

// Relies on Precedence being declared from the loosest to the tightest without gaps. For * and /
// the result lies above their own level, so their right side is a single unary operand.
Precedence tighter(Precedence p) {
    return Precedence(int(p) + 1);
}

} // namespace

// Recognises an operator without consuming it. first and last are positions in m_sig, unlike the
// token indexes of Operand; for NOT LIKE they are the NOT and the LIKE. They are set even when the
// result is false, so found counts only after true.
bool SqlExpressionRewriter::binaryOperator(int pos, int hi, BinaryOperator& found) const {
    const SqlToken& t = m_tokens[size_t(token(pos))];
    found.first = pos;
    found.last = pos;
    if (t.kind == SqlTokenKind::Operator) {
        const QStringView op = m_sql.mid(t.begin, t.length);
        for (const SymbolOperator& s : kSymbolOperators) {
            if (op == QStringView(s.text)) {
                found.op = s.op;
                found.precedence = s.precedence;
                return true;
            }
        }
        return false;
    }
    if (t.kind != SqlTokenKind::Identifier)
        return false;
    Word w = word(pos);
    if (w == Word::Not && pos + 1 < hi) {
        // NOT LIKE, NOT BETWEEN, NOT IN: one operator of two words.
        w = word(pos + 1);
        // Any other word after NOT means that this is no binary operator, and the expression ends
        // before the NOT.
        if (w != Word::Like && w != Word::Between && w != Word::In)
            return false;
        found.last = pos + 1;
    }
    for (const WordOperator& o : kWordOperators) {
        if (o.word == w) {
            found.op = o.op;
            found.precedence = o.precedence;
            return true;
        }
    }
    return false;
}

// Precedence climbing: reads an operand, then each operator that binds at least as tightly as min.
// In "a + b * c" the right side of + takes b * c whole. In "a - b - c" the right side of the first
// minus stops at the second, so the result so far becomes its left operand: (a - b) - c.
SqlExpressionRewriter::Operand SqlExpressionRewriter::expression(int& pos, int hi, Precedence min) {
    if (++m_depth > kMaxDepth)
        refuse(pos, "expressão aninhada demais");
    Operand left = unary(pos, hi);
    BinaryOperator op;
    while (left.valid() && pos < hi && binaryOperator(pos, hi, op) && op.precedence >= min) {
        pos = op.last + 1;
        const Operand right = rightOperand(op, left, pos, hi);
        // With nothing readable on its right, the operand ends at the operator itself, so later
        // edits still have a token to attach to.
        left = {left.first, right.valid() ? right.last : token(op.last), Kind::Other};
    }
    --m_depth;
    return left;
}

// Reads what follows an operator and applies the operator's rule, once both sides have been read
// and have received their own edits. Returns the right side only; expression() joins it to the
// left.
SqlExpressionRewriter::Operand SqlExpressionRewriter::rightOperand(const BinaryOperator& op,
                                                                   const Operand& left, int& pos,
                                                                   int hi) {
    // One level tighter than the operator itself, which makes operators of equal rank group from
    // the left.
    const Precedence next = tighter(op.precedence);
    switch (op.op) {
    case Op::Concat:
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div:
        return arithmetic(op, left, pos, hi);
    case Op::Compare: {
        const Operand right = expression(pos, hi, next);
        if (right.valid()) {
            // Either side may hold the literal, so "'17' = CODIGO" is treated like "CODIGO =
            // '17'".
            compared(left, right);
            compared(right, left);
        }
        return right;
    }
    case Op::Like:
        return like(left, pos, hi, next);
    case Op::Between:
        return between(left, pos, hi, next);
    case Op::In:
        // unary() takes the parenthesised list or subquery as one operand. Its items are read on
        // their own and not compared with the left side.
        return unary(pos, hi);
    case Op::Is: {
        // IS [NOT] NULL
        int last = op.last;
        if (pos < hi && word(pos) == Word::Not)
            last = pos++;
        if (pos < hi && m_tokens[size_t(token(pos))].kind == SqlTokenKind::Identifier)
            last = pos++;
        return {token(last), token(last), Kind::Other};
    }
    // Neither word has a rule; the right side is read so that the expressions in it get theirs.
    case Op::And:
    case Op::Or:
        return expression(pos, hi, next);
    }
    return {};
}

// The right side is read completely before wrapping, so inner operators are wrapped before outer
// ones, as wrap() requires.
SqlExpressionRewriter::Operand
SqlExpressionRewriter::arithmetic(const BinaryOperator& op, const Operand& left, int& pos, int hi) {
    const Operand right = expression(pos, hi, tighter(op.precedence));
    if (!right.valid())
        return right;
    // Two number literals add and subtract alike everywhere; anything else may be a date.
    const bool literals = left.kind == Kind::Number && right.kind == Kind::Number;
    const int opFirst = token(op.first);
    const int opLast = token(op.last);
    if (op.op == Op::Concat)
        wrap(left, opFirst, opLast, right, m_rules.concat);
    else if (op.op == Op::Div)
        wrap(left, opFirst, opLast, right, m_rules.divide);
    else if (op.op == Op::Add && !literals)
        wrap(left, opFirst, opLast, right, m_rules.add);
    else if (op.op == Op::Sub && !literals)
        wrap(left, opFirst, opLast, right, m_rules.subtract);
    return right;
}

SqlExpressionRewriter::Operand SqlExpressionRewriter::like(const Operand& left, int& pos, int hi,
                                                           Precedence next) {
    // Read above the level of comparisons, so a pattern such as :p || '%' is taken whole.
    Operand right = expression(pos, hi, next);
    bool escaped = false;
    if (pos < hi && word(pos) == Word::Escape) {
        ++pos;
        const Operand escape = expression(pos, hi, next);
        escaped = true;
        if (escape.valid())
            right.last = escape.last;
    }
    if (!m_rules.likeOperand.isEmpty())
        wrapOne(left, m_rules.likeOperand);
    // For engines whose LIKE has a default escape character, as PostgreSQL has the backslash;
    // Oracle has none unless ESCAPE names it. Appending puts the text after any suffix already
    // there, so it follows the closing parenthesis of a wrapped concatenation.
    if (!escaped && right.valid() && !m_rules.likeWithoutEscape.isEmpty())
        edit(right.last).after.append(m_rules.likeWithoutEscape);
    return right;
}

SqlExpressionRewriter::Operand SqlExpressionRewriter::between(const Operand& left, int& pos, int hi,
                                                              Precedence next) {
    const Operand low = expression(pos, hi, next);
    // This AND belongs to BETWEEN. The low bound stops before it, as it is read at a tighter
    // level. In "x BETWEEN 1 AND 2 AND y = 3" the first AND is consumed here and the second goes
    // back to expression() as a logical operator.
    if (pos < hi && word(pos) == Word::And)
        ++pos;
    const Operand high = expression(pos, hi, next);
    if (low.valid())
        compared(left, low);
    if (high.valid())
        compared(left, high);
    return high.valid() ? high : low;
}

// Puts a template around two operands without moving them: with "f(%1, %2)", a + b becomes f(a,
// b). Both operands must be valid. Inner operators must be wrapped first: in "a - b + c", a gets
// "sub(" and then "add(" in front of it, giving add(sub(a, b), c).
void SqlExpressionRewriter::wrap(const Operand& left, int opFirst, int opLast, const Operand& right,
                                 const QString& tpl) {
    if (tpl.isEmpty())
        return;
    const Template t = split(tpl);
    edit(left.first).before.prepend(t.prefix);
    Edit& op = edit(opFirst);
    op.replaced = true;
    op.replacement = t.middle;
    for (int i = opFirst + 1; i <= opLast; ++i)
        edit(i).dropped = true;
    // The blanks around the operator go with it: the template spaces the call's arguments.
    for (int i = left.last + 1; i < right.first; ++i) {
        if (m_tokens[size_t(i)].kind == SqlTokenKind::Whitespace)
            edit(i).dropped = true;
    }
    // Appended, so that the parenthesis of an outer call closes after those of the inner calls
    // ending at the same token.
    edit(right.last).after.append(t.suffix);
}

// For templates with %1 alone; no operator is replaced.
void SqlExpressionRewriter::wrapOne(const Operand& operand, const QString& tpl) {
    if (tpl.isEmpty() || !operand.valid())
        return;
    const Template t = split(tpl);
    edit(operand.first).before.prepend(t.prefix);
    edit(operand.last).after.append(t.suffix);
}

// `literal` compared with `other`: a date literal takes the other side's type; a number
// literal is a number unless both sides are literals.
void SqlExpressionRewriter::compared(const Operand& other, const Operand& literal) {
    // Two text literals compare as text, and unquoting one could change the answer: '5' > '10'
    // holds as text but not as numbers. A number without quotes is not in this list, so in "5 =
    // '5'" the quoted side is unquoted.
    const bool otherIsLiteral =
        other.kind == Kind::String || other.kind == Kind::DateString || other.kind == Kind::None;
    // Only a column or a call gives the date a type to take; beside a parameter or a computed
    // value the literal stays as written.
    if (literal.kind == Kind::DateString && (other.kind == Kind::Name || other.kind == Kind::Call))
        dateLiteral(other, literal);
    else if (literal.kind == Kind::String && !otherIsLiteral && m_rules.unquoteNumberLiterals &&
             isPlainNumber(m_sql.mid(m_tokens[size_t(literal.first)].begin,
                                     m_tokens[size_t(literal.first)].length)))
        numberLiteral(literal);
}

void SqlExpressionRewriter::numberLiteral(const Operand& literal) {
    Edit& e = edit(literal.first);
    const SqlToken& tok = m_tokens[size_t(literal.first)];
    e.replaced = true;
    // Leaves out the two quotes: '17' has length 4 and gives the two characters 17.
    e.replacement = m_sql.mid(tok.begin + 1, tok.length - 2).toString();
}

// Turns a date literal into a template call that also names the column. Both sides must already
// have been read, because the check below depends on the edits made to the column so far.
void SqlExpressionRewriter::dateLiteral(const Operand& column, const Operand& literal) {
    if (m_rules.dateLiteral.isEmpty())
        return;
    // The column is written twice: only a name, or a call whose text has no parameter and no
    // rewrite of its own, is copied.
    for (int i = column.first; i <= column.last; ++i) {
        // Copying a parameter would add a second marker to the statement and upset the binding of
        // values.
        if (m_tokens[size_t(i)].kind == SqlTokenKind::Parameter)
            return;
        if (!m_edits.empty()) {
            const Edit& e = m_edits[size_t(i)];
            if (e.replaced || e.dropped || !e.before.isEmpty() || !e.after.isEmpty())
                return;
        }
    }
    const Template t = split(m_rules.dateLiteral);
    Edit& e = edit(literal.first);
    const SqlToken& tok = m_tokens[size_t(literal.first)];
    e.replaced = true;
    // The result is read as copyPrefix, the copied tokens, then replacement. With "d(%1, %2)", the
    // literal in DT = '05/03/2024' becomes d(DT, '05/03/2024'). The column is kept as a token
    // range, not as text, and the literal keeps its quotes, unlike in numberLiteral().
    e.copyPrefix = t.prefix;
    e.copyFirst = column.first;
    e.copyLast = column.last;
    e.replacement = t.middle + m_sql.mid(tok.begin, tok.length).toString() + t.suffix;
}

} // namespace norva::platform::db
