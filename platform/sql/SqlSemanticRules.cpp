#include "platform/sql/SqlSemanticRules.h"

namespace norva::platform::db {

namespace {

// The connection's own functions (SqliteOracleFunctions, registered on every SQLite connection)
// carry the server's meaning whatever the operand types turn out to be at run time.
SqlSemanticRules sqlite() {
    SqlSemanticRules r;
    r.concat = QStringLiteral("ORA_CONCAT(%1, %2)");
    r.divide = QStringLiteral("ORA_DIV(%1, %2)");
    r.add = QStringLiteral("ORA_ADD(%1, %2)");
    r.subtract = QStringLiteral("ORA_SUB(%1, %2)");
    // UPPER, LOWER and LIKE are the host's own functions on SQLite: they already take numbers
    // and dates as the server writes them, and LIKE has no escape character of its own.
    r.dateLiteral = QStringLiteral("ORA_AS(%1, %2)");
    // A column declared as text still compares as text (SQLite gives the number the column's
    // affinity), so only numbers that read back as the same text are unquoted.
    r.unquoteNumberLiterals = true;
    r.emptyText = QStringLiteral("NULL");
    r.functions = {
        {QStringLiteral("LENGTH"), QStringLiteral("ORA_LENGTH")},
        {QStringLiteral("INSTR"), QStringLiteral("ORA_INSTR")},
        {QStringLiteral("ROUND"), QStringLiteral("ORA_ROUND")},
        {QStringLiteral("TRUNC"), QStringLiteral("ORA_TRUNC")},
    };
    return r;
}

// The server engine resolves the host schema's overloaded functions by the operand types when it
// plans the statement; being plain SQL functions, they are inlined, so a comparison with a
// converted literal still uses the column's index.
SqlSemanticRules postgresql() {
    SqlSemanticRules r;
    r.concat = QStringLiteral("NORVA.ORA_CONCAT(NORVA.ORA_TEXT(%1), NORVA.ORA_TEXT(%2))");
    r.divide = QStringLiteral("NORVA.ORA_DIV(%1, %2)");
    r.add = QStringLiteral("NORVA.ORA_ADD(%1, %2)");
    r.subtract = QStringLiteral("NORVA.ORA_SUB(%1, %2)");
    r.likeOperand = QStringLiteral("NORVA.ORA_TEXT(%1)");
    // The server's LIKE takes the backslash as escape character unless told otherwise.
    r.likeWithoutEscape = QStringLiteral(" ESCAPE ''");
    r.dateLiteral = QStringLiteral("NORVA.ORA_AS(%1, %2)");
    r.emptyText = QStringLiteral("NULL");
    r.functions = {
        {QStringLiteral("UPPER"), QStringLiteral("NORVA.ORA_UPPER")},
        {QStringLiteral("LOWER"), QStringLiteral("NORVA.ORA_LOWER")},
        {QStringLiteral("LENGTH"), QStringLiteral("NORVA.ORA_LENGTH")},
        {QStringLiteral("INSTR"), QStringLiteral("NORVA.ORA_INSTR")},
        {QStringLiteral("ROUND"), QStringLiteral("NORVA.ORA_ROUND")},
        {QStringLiteral("TRUNC"), QStringLiteral("NORVA.ORA_TRUNC")},
    };
    return r;
}

} // namespace

const SqlSemanticRules& SqlSemanticRules::forEngine(Engine engine) {
    static const SqlSemanticRules none;
    static const SqlSemanticRules s = sqlite();
    static const SqlSemanticRules p = postgresql();
    switch (engine) {
    case Engine::SQLite:
        return s;
    case Engine::PostgreSQL:
        return p;
    case Engine::Oracle:
        break;
    }
    return none;
}

} // namespace norva::platform::db
