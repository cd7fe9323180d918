/*
 * Cuts SQL text into tokens in one left-to-right loop that picks a branch by the current character
 * and the next. The tokens lie end to end over the whole text, since blanks and comments are kept
 * and any unclassified character becomes an operator. Comments and numbers such as ".5" must be
 * tried before plain operators. An unterminated literal, quoted name or block comment ends the
 * loop early with an error set.
 */
#include "platform/sql/SqlTokenizer.h"

namespace norva::platform::db {

namespace {

// ASCII digits only, so a digit of another script never starts or extends a number.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Asks Qt only beyond ASCII, which lets a no-break space pasted into a statement count as blank.
bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           (c.unicode() > 127 && c.isSpace());
}

bool isTwoCharOperator(QChar a, QChar b) {
    switch (a.unicode()) {
    case '<':
        return b == u'>' || b == u'=';
    case '>':
    case '!':
    case '^':
        return b == u'=';
    case '|':
        return b == u'|';
    case ':':
        return b == u':' || b == u'=';
    case '=':
        return b == u'>';
    default:
        return false;
    }
}

} // namespace

SqlTokenList SqlTokenizer::tokenize(QStringView sql) {
    SqlTokenList out;
    const int n = int(sql.size());
    out.tokens.reserve(size_t(n / 3 + 4));
    const QChar* s = sql.data();
    int i = 0;
    auto push = [&](SqlTokenKind kind, int begin, int end) {
        out.tokens.push_back(SqlToken{kind, begin, end - begin});
    };
    // Every caller returns right after this, since the last token already takes in the rest of the
    // text.
    auto fail = [&](SqlTokenKind kind, int begin, const char* what) {
        push(kind, begin, n);
        out.error = QString::fromUtf8(what);
        out.errorPos = begin;
    };

    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (isSpace(c)) {
            while (i < n && isSpace(s[i]))
                ++i;
            push(SqlTokenKind::Whitespace, start, i);
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r')
                ++i;
            push(SqlTokenKind::LineComment, start, i);
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // Steps over both opening characters first, so that the opening star cannot also serve
            // as the closing one.
            i += 2;
            while (i + 1 < n && !(s[i] == u'*' && s[i + 1] == u'/'))
                ++i;
            if (i + 1 >= n) {
                fail(SqlTokenKind::BlockComment, start, "comentário /* sem fim");
                return out;
            }
            i += 2;
            push(SqlTokenKind::BlockComment, start, i);
        } else if (c == u'\'' || c == u'"') {
            ++i;
            for (;;) {
                while (i < n && s[i] != c)
                    ++i;
                if (i >= n) {
                    if (c == u'\'')
                        fail(SqlTokenKind::String, start, "literal de texto sem o apóstrofo final");
                    else
                        fail(SqlTokenKind::QuotedIdentifier, start, "nome entre aspas sem fim");
                    return out;
                }
                if (i + 1 < n && s[i + 1] == c) {
                    // In 'it''s' the first stop is at offset 3; the pair is skipped, the next stop
                    // is at 6, and the token gets all 7 characters.
                    i += 2; // doubled quote inside
                    continue;
                }
                ++i;
                break;
            }
            push(c == u'\'' ? SqlTokenKind::String : SqlTokenKind::QuotedIdentifier, start, i);
        } else if (isIdentifierStart(c)) {
            while (i < n && isIdentifierPart(s[i]))
                ++i;
            push(SqlTokenKind::Identifier, start, i);
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == u'.' && !(i + 1 < n && s[i + 1] == u'.')) {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                // Looks ahead with j and moves i only once a digit is found: "2e+5" is one number,
                // while "2em" gives the number "2" and the name "em".
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            push(SqlTokenKind::Number, start, i);
        } else if (c == u':' && i + 1 < n && (isIdentifierPart(s[i + 1]))) {
            // ":=" and "::" do not come here, as neither second character can be part of a name.
            ++i;
            while (i < n && isIdentifierPart(s[i]))
                ++i;
            push(SqlTokenKind::Parameter, start, i);
        } else if (i + 1 < n && isTwoCharOperator(c, s[i + 1])) {
            i += 2;
            push(SqlTokenKind::Operator, start, i);
        } else {
            ++i;
            push(SqlTokenKind::Operator, start, i);
        }
    }
    return out;
}

} // namespace norva::platform::db
