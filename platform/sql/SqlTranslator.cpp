/*
 * Turns one Oracle text into the statements an engine runs. The text is tokenized once, and a
 * single SqlStatementTranslator works on those tokens by index, both to scan them and to rewrite
 * them. A dialect that takes statements as written gets the text back with its parameter order;
 * otherwise the first keywords decide between a BEGIN block, SET ROLE and one ordinary statement.
 * All three split at top-level semicolons with the same helper. What cannot be carried over is
 * refused with an SqlError.
 */
#include "platform/sql/SqlTranslator.h"

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"
#include "platform/sql/SqlStatementTranslator.h"
#include "platform/sql/SqlTokenizer.h"

namespace norva::platform::db {

namespace {

using Kw = SqlStatementTranslator::Kw;

// Token indices, with end one past the last token.
struct Range {
    int begin;
    int end;
};

// Pieces between top-level semicolons; pieces holding only blanks and comments are dropped.
QList<Range> splitStatements(QStringView sql, const std::vector<SqlToken>& tokens, int begin,
                             int end, SqlStatementTranslator& st) {
    QList<Range> pieces;
    // A semicolon inside parentheses does not split, and a stray closing parenthesis is ignored so
    // that depth never goes below zero.
    int depth = 0;
    int start = begin;
    auto close = [&](int at) {
        if (st.nextSignificant(start, at) < at)
            pieces.append(Range{start, at});
        start = at + 1;
    };
    for (int i = begin; i < end; ++i) {
        const SqlToken& t = tokens[size_t(i)];
        // Semicolons within strings, quoted names and comments belong to tokens of other kinds and
        // are passed over here.
        if (t.kind != SqlTokenKind::Operator || t.length != 1)
            continue;
        const QChar c = sql[t.begin];
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (c == u';' && depth == 0)
            close(i);
    }
    close(end);
    return pieces;
}

// Doubles inner apostrophes before adding the outer ones: O'Brien becomes 'O''Brien'.
QString stringLiteral(const QString& text) {
    QString quoted = text;
    quoted.replace(QStringLiteral("'"), QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

[[noreturn]] void unsupported(QStringView sql, const SqlToken& at, const char* what) {
    throw SqlError(QStringLiteral("Comando SQL não suportado neste banco (%1, posição %2): %3")
                       .arg(QString::fromUtf8(what))
                       .arg(at.begin + 1)
                       .arg(sql.toString()));
}

// A SET ROLE statement carries a password: its text never goes into a message.
[[noreturn]] void badSetRole(const char* what) {
    throw SqlError(QStringLiteral("Comando SET ROLE não suportado neste banco (%1).")
                       .arg(QString::fromUtf8(what)));
}

// A procedure call: a (dotted) name, optionally followed by one parenthesised argument list.
bool isCall(QStringView sql, const std::vector<SqlToken>& tokens, Range r,
            SqlStatementTranslator& st) {
    int i = st.nextSignificant(r.begin, r.end);
    const auto isName = [&](int k) {
        return k < r.end && (tokens[size_t(k)].kind == SqlTokenKind::Identifier ||
                             tokens[size_t(k)].kind == SqlTokenKind::QuotedIdentifier);
    };
    const auto isOp = [&](int k, char16_t c) {
        return k < r.end && tokens[size_t(k)].kind == SqlTokenKind::Operator &&
               tokens[size_t(k)].length == 1 && sql[tokens[size_t(k)].begin] == QChar(c);
    };
    if (!isName(i))
        return false;
    // Goes from name to name over each dot, which must touch both: pkg.proc moves i from token 0
    // to token 2.
    while (isOp(i + 1, u'.') && isName(i + 2))
        i += 2;
    i = st.nextSignificant(i + 1, r.end);
    if (isOp(i, u'(')) {
        // Finds the matching parenthesis: for f(g(1), 2) depth runs 1, 2, 1, 0.
        int depth = 0;
        for (; i < r.end; ++i) {
            if (isOp(i, u'('))
                ++depth;
            else if (isOp(i, u')') && --depth == 0)
                break;
        }
        if (i >= r.end)
            return false;
        i = st.nextSignificant(i + 1, r.end);
    }
    // Anything left after the name or its arguments, as in p(1) + 2, makes it no call.
    return i >= r.end;
}

// Pieces start after BEGIN. "BEGIN p(1); NULL; UPDATE t SET a = 1; END;" gives four pieces and two
// statements, the call and the UPDATE, in the order written.
Translation translateBlock(QStringView sql, const std::vector<SqlToken>& tokens, int begin,
                           SqlStatementTranslator& st, const SqlDialect& dialect) {
    const int end = int(tokens.size());
    const QList<Range> pieces = splitStatements(sql, tokens, begin + 1, end, st);
    Translation result;
    bool ended = false;
    for (const Range& piece : pieces) {
        const int first = st.nextSignificant(piece.begin, piece.end);
        // Checked before the keyword, so that even a second END is refused.
        if (ended)
            unsupported(sql, tokens[size_t(first)], "texto depois do END do bloco");
        switch (st.keyword(first)) {
        case Kw::End:
            ended = true;
            continue;
        case Kw::Null:
            // NULL does nothing in a block and so yields no statement.
            continue;
        case Kw::Select:
        case Kw::With:
        case Kw::Insert:
        case Kw::Update:
        case Kw::Delete:
            result.statements.append(st.translate(first, piece.end));
            continue;
        default:
            break;
        }
        if (!isCall(sql, tokens, piece, st))
            unsupported(sql, tokens[size_t(first)], "o bloco só pode ter chamadas e DML");
        TranslatedStatement call = st.translate(first, piece.end);
        // Wraps the text after translation; paramSlots is left as it was, so the pattern must not
        // add or reorder markers.
        call.sql = dialect.callStatement.arg(call.sql);
        result.statements.append(call);
    }
    if (!ended)
        unsupported(sql, tokens[size_t(begin)], "bloco BEGIN sem END");
    return result;
}

// SET ROLE name [IDENTIFIED BY password]: enabling a role becomes a call of the host's check.
Translation translateSetRole(QStringView sql, const std::vector<SqlToken>& tokens, int roleAt,
                             SqlStatementTranslator& st, const SqlDialect& dialect) {
    const int end = int(tokens.size());
    // Starts at ROLE itself, so there is at least one piece, and a lone final semicolon adds none.
    const QList<Range> pieces = splitStatements(sql, tokens, roleAt, end, st);
    if (pieces.size() != 1)
        badSetRole("SET ROLE com mais de um comando");
    const int nameAt = st.nextSignificant(roleAt + 1, pieces[0].end);
    if (nameAt >= pieces[0].end || (tokens[size_t(nameAt)].kind != SqlTokenKind::Identifier &&
                                    tokens[size_t(nameAt)].kind != SqlTokenKind::QuotedIdentifier))
        badSetRole("SET ROLE sem o nome da função");
    const SqlToken& nameToken = tokens[size_t(nameAt)];
    // Follows Oracle's naming: clerk becomes CLERK, while "Clerk" in quotes keeps its case and
    // loses the quotes.
    QString role = sql.mid(nameToken.begin, nameToken.length).toString();
    if (nameToken.kind == SqlTokenKind::QuotedIdentifier)
        role = role.mid(1, role.size() - 2);
    else
        role = role.toUpper();

    // Stays null when there is no IDENTIFIED BY, which later binds a null value.
    QString password;
    const int identifiedAt = st.nextSignificant(nameAt + 1, pieces[0].end);
    if (identifiedAt < pieces[0].end) {
        const int byAt = st.nextSignificant(identifiedAt + 1, pieces[0].end);
        const int fromAt = st.nextSignificant(byAt + 1, pieces[0].end);
        if (st.keyword(identifiedAt) != Kw::Identified || st.keyword(byAt) != Kw::By ||
            fromAt >= pieces[0].end)
            badSetRole("SET ROLE mal formado");
        // The password runs to the last non-blank token: it may start with a digit.
        int lastAt = fromAt;
        for (int k = fromAt; k < pieces[0].end; ++k) {
            if (tokens[size_t(k)].kind != SqlTokenKind::Whitespace)
                lastAt = k;
        }
        const SqlToken& a = tokens[size_t(fromAt)];
        const SqlToken& b = tokens[size_t(lastAt)];
        // Cut from the text, not joined from tokens: 12abc is the number 12 and the name abc, and
        // blanks between tokens are kept.
        password = sql.mid(a.begin, b.begin + b.length - a.begin).toString();
        if (fromAt == lastAt && a.kind == SqlTokenKind::QuotedIdentifier)
            password = password.mid(1, password.size() - 2);
    }
    // The password never becomes part of an engine statement's text (servers may log that
    // text): it travels as a bound value.
    Translation result;
    TranslatedStatement statement;
    const QString marker = dialect.marker == SqlDialect::Marker::DollarNumber ? QStringLiteral("$1")
                                                                              : QStringLiteral("?");
    // Both places are filled by one arg() call, so a "%2" inside the role's name is not taken for
    // a place to fill.
    statement.sql = dialect.setRole.arg(stringLiteral(role), marker);
    statement.values.append(password.isNull() ? QVariant() : QVariant(password));
    result.statements.append(statement);
    return result;
}

} // namespace

Translation translate(const QString& oracleSql, const QStringList& paramNames,
                      const SqlDialect& dialect) {
    // The view and the translator refer to oracleSql and list without owning them, so both must
    // outlive st.
    const QStringView sql(oracleSql);
    const SqlTokenList list = SqlTokenizer::tokenize(sql);
    SqlStatementTranslator st(dialect, sql, list.tokens, paramNames);
    const int end = int(list.tokens.size());

    if (dialect.passesStatementsAsWritten) {
        // The server gets the text as written; only the order of the markers is worked out.
        TranslatedStatement statement;
        statement.sql = oracleSql;
        for (int i = 0; i < end; ++i) {
            // A slot is added per occurrence: with the list a, b, the text ":b + :a + :b" gives 1,
            // 0, 1.
            if (list.tokens[size_t(i)].kind == SqlTokenKind::Parameter)
                statement.paramSlots.append(st.paramSlot(i));
        }
        Translation result;
        result.statements.append(statement);
        return result;
    }

    // Comes after the branch above, so a dialect that passes text as written leaves such errors to
    // the server.
    if (!list.ok())
        throw SqlError(QStringLiteral("Texto SQL inválido: %1 (posição %2).")
                           .arg(list.error)
                           .arg(list.errorPos + 1));

    const int first = st.nextSignificant(0, end);
    const Kw kw = st.keyword(first);
    // Must be settled before the split below, which would cut a block at its inner semicolons.
    if (kw == Kw::Begin)
        return translateBlock(sql, list.tokens, first, st, dialect);
    if (kw == Kw::Declare)
        unsupported(sql, list.tokens[size_t(first)], "bloco DECLARE");
    if (kw == Kw::Set) {
        const int second = st.nextSignificant(first + 1, end);
        if (st.keyword(second) == Kw::Role)
            return translateSetRole(sql, list.tokens, second, st, dialect);
    }

    const QList<Range> pieces = splitStatements(sql, list.tokens, 0, end, st);
    // A final semicolon is allowed: what follows it is blank and was dropped.
    if (pieces.size() > 1)
        unsupported(sql, list.tokens[size_t(pieces[1].begin)],
                    "mais de um comando fora de um bloco BEGIN ... END");
    Translation result;
    if (pieces.isEmpty())
        throw SqlError(QStringLiteral("Comando SQL vazio."));
    result.statements.append(st.translate(pieces[0].begin, pieces[0].end));
    return result;
}

} // namespace norva::platform::db
