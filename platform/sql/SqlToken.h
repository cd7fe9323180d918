#pragma once

#include <QString>

#include <vector>

namespace norva::platform::db {

enum class SqlTokenKind : unsigned char {
    Whitespace,
    LineComment,  // -- up to, not including, the line break
    BlockComment, // /* ... */
    Identifier,   // unquoted name or keyword
    QuotedIdentifier,
    String,    // '...' with '' inside
    Number,    // 12, 1.5, .5, 1e3
    Parameter, // :name or :1
    Operator,  // punctuation, one or two characters
};

// A token is a slice of the statement text; the text itself stays with the caller.
struct SqlToken {
    SqlTokenKind kind;
    int begin;
    int length;
};

struct SqlTokenList {
    std::vector<SqlToken> tokens;
    // Set when the text ends inside a literal, quoted identifier or comment: the tokens stop
    // there (the unterminated rest is one last token of its kind).
    QString error;
    int errorPos = -1;
    bool ok() const { return errorPos < 0; }
};

} // namespace norva::platform::db
