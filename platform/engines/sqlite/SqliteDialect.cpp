#include "platform/engines/sqlite/SqliteDialect.h"

namespace norva::platform::db {

namespace {

// The connection's own functions (SqliteOracleFunctions, registered on every SQLite connection)
// carry the server's meaning whatever the operand types turn out to be at run time.
SqlDialect make() {
    SqlDialect d;
    d.engine = QStringLiteral("sqlite");
    d.marker = SqlDialect::Marker::Question;
    d.upperCaseIdentifiers = true;
    d.deleteNeedsFrom = true;
    d.derivedTableNeedsAlias = false;
    d.schemaObjectsAsQuotedNames = true;
    d.schemaObject = QStringLiteral("\"%1.%2\"");
    d.packageRoutine = QStringLiteral("\"%1.%2.%3\"");
    d.schemaRoutine = QStringLiteral("\"%1.%2\"");
    d.sequenceNextValue = QStringLiteral("NEXTVAL('%1')");
    d.sequenceCurrentValue = QStringLiteral("CURRVAL('%1')");
    d.sysdate = QStringLiteral("SYSDATE()");
    d.setRole = QStringLiteral("SELECT NORVA_SET_ROLE(%1, %2)");
    d.callStatement = QStringLiteral("SELECT %1");
    d.functions = {
        {QStringLiteral("NVL"), QStringLiteral("COALESCE")},
        {QStringLiteral("SUBSTR"), QStringLiteral("ORA_SUBSTR")},
    };
    d.keywords = {{QStringLiteral("MINUS"), QStringLiteral("EXCEPT")}};
    // A writer takes the file's write lock at once, so two workstations saving at the same time
    // queue on the busy timeout instead of failing when the reader in one tries to write.
    d.beginTransaction = QStringLiteral("BEGIN IMMEDIATE");
    d.savepointOpensTransaction = true;
    // Where the engine reads an expression otherwise than the server.
    d.semantics.concat = QStringLiteral("ORA_CONCAT(%1, %2)");
    d.semantics.divide = QStringLiteral("ORA_DIV(%1, %2)");
    d.semantics.add = QStringLiteral("ORA_ADD(%1, %2)");
    d.semantics.subtract = QStringLiteral("ORA_SUB(%1, %2)");
    // UPPER, LOWER and LIKE are the host's own functions on SQLite: they already take numbers
    // and dates as the server writes them, and LIKE has no escape character of its own.
    d.semantics.dateLiteral = QStringLiteral("ORA_AS(%1, %2)");
    // A column declared as text still compares as text (SQLite gives the number the column's
    // affinity), so only numbers that read back as the same text are unquoted.
    d.semantics.unquoteNumberLiterals = true;
    d.semantics.emptyText = QStringLiteral("NULL");
    d.semantics.functions = {
        {QStringLiteral("LENGTH"), QStringLiteral("ORA_LENGTH")},
        {QStringLiteral("INSTR"), QStringLiteral("ORA_INSTR")},
        {QStringLiteral("ROUND"), QStringLiteral("ORA_ROUND")},
        {QStringLiteral("TRUNC"), QStringLiteral("ORA_TRUNC")},
        {QStringLiteral("TRANSLATE"), QStringLiteral("ORA_TRANSLATE")},
    };
    return d;
}

} // namespace

const SqlDialect& sqliteDialect() {
    static const SqlDialect dialect = make();
    return dialect;
}

} // namespace norva::platform::db
