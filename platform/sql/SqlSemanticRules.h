#pragma once

#include <QHash>
#include <QString>

namespace norva::platform::db {

// Where an engine's meaning of an Oracle expression differs from the server's, the rewrite that
// restores the server's meaning, as data. Operator templates take their operands through %1 and
// %2 (each exactly once, in that order); an empty template leaves the operator alone. The
// functions named here exist on the engine's connection: registered SQLite functions, or the
// host schema's functions on PostgreSQL. The server itself gets no rules.
struct SqlSemanticRules {
    // a || b: NULL counts as empty text, numbers and dates become text as the server writes
    // them, an empty result is NULL.
    QString concat;
    // a / b: exact division (7 / 2 is 3.5), never integer division.
    QString divide;
    // a + b, a - b: numbers, or a date and a number of days (fractions are hours, minutes and
    // seconds), or (minus) two dates giving the days between them.
    QString add;
    QString subtract;
    // x LIKE p: x may be a number or a date, matched as its text (%1 is x); and what follows a
    // pattern without an ESCAPE clause, so that no character of it escapes another.
    QString likeOperand;
    QString likeWithoutEscape;
    // A column compared with a literal written as a date ('05/03/2024'): %1 the column, %2 the
    // literal. The literal becomes a date when the column holds dates, as the server converts it
    // with the session's date format; otherwise it stays the text it is.
    QString dateLiteral;
    // A literal written as a plain number ('9', '-2.5') compared with something that is not a
    // literal is written as that number: the server compares numbers with text as numbers.
    bool unquoteNumberLiterals = false;
    // The empty text literal: the server reads '' as NULL.
    QString emptyText;
    // Functions whose engine namesake means something else (or does not exist), applied only to
    // a name followed by "(".
    QHash<QString, QString> functions;
};

} // namespace norva::platform::db
