#include "platform/engines/postgres/PostgresDialect.h"

namespace norva::platform::db {

namespace {

// Real schemas, package members as functions named PACKAGE__MEMBER in the package's schema. Its
// host schema (PL/pgSQL) supplies the functions named here. The engine resolves the host schema's
// overloaded functions by the operand types when it plans the statement; being plain SQL
// functions, they are inlined, so a comparison with a converted literal still uses the column's
// index.
SqlDialect make() {
    SqlDialect d;
    d.engine = QStringLiteral("postgresql");
    d.marker = SqlDialect::Marker::DollarNumber;
    d.upperCaseIdentifiers = false;
    d.foldQuotedUpperCase = true;
    d.backslashEscapeStrings = true;
    d.deleteNeedsFrom = true;
    d.derivedTableNeedsAlias = true;
    d.schemaObjectsAsQuotedNames = false;
    d.schemaObject = QStringLiteral("%1.%2");
    d.packageRoutine = QStringLiteral("%1.%2__%3");
    d.schemaRoutine = QStringLiteral("%1.%2");
    d.sequenceNextValue = QStringLiteral("NEXTVAL('%1')");
    d.sequenceCurrentValue = QStringLiteral("CURRVAL('%1')");
    d.sysdate = QStringLiteral("LOCALTIMESTAMP(0)");
    d.setRole = QStringLiteral("SELECT NORVA.SET_ROLE(%1, %2)");
    d.callStatement = QStringLiteral("SELECT %1");
    d.functions = {
        {QStringLiteral("NVL"), QStringLiteral("COALESCE")},
        {QStringLiteral("SUBSTR"), QStringLiteral("NORVA.ORA_SUBSTR")},
        {QStringLiteral("TO_DATE"), QStringLiteral("NORVA.ORA_TO_DATE")},
    };
    d.keywords = {{QStringLiteral("MINUS"), QStringLiteral("EXCEPT")}};
    d.beginTransaction = QStringLiteral("BEGIN");
    d.lockRowsClause = QStringLiteral(" FOR UPDATE");
    // Where the engine reads an expression otherwise than the server.
    d.semantics.concat = QStringLiteral("NORVA.ORA_CONCAT(NORVA.ORA_TEXT(%1), NORVA.ORA_TEXT(%2))");
    d.semantics.divide = QStringLiteral("NORVA.ORA_DIV(%1, %2)");
    d.semantics.add = QStringLiteral("NORVA.ORA_ADD(%1, %2)");
    d.semantics.subtract = QStringLiteral("NORVA.ORA_SUB(%1, %2)");
    d.semantics.likeOperand = QStringLiteral("NORVA.ORA_TEXT(%1)");
    // The server's LIKE takes the backslash as escape character unless told otherwise.
    d.semantics.likeWithoutEscape = QStringLiteral(" ESCAPE ''");
    d.semantics.dateLiteral = QStringLiteral("NORVA.ORA_AS(%1, %2)");
    d.semantics.emptyText = QStringLiteral("NULL");
    d.semantics.functions = {
        {QStringLiteral("UPPER"), QStringLiteral("NORVA.ORA_UPPER")},
        {QStringLiteral("LOWER"), QStringLiteral("NORVA.ORA_LOWER")},
        {QStringLiteral("LENGTH"), QStringLiteral("NORVA.ORA_LENGTH")},
        {QStringLiteral("INSTR"), QStringLiteral("NORVA.ORA_INSTR")},
        {QStringLiteral("ROUND"), QStringLiteral("NORVA.ORA_ROUND")},
        {QStringLiteral("TRUNC"), QStringLiteral("NORVA.ORA_TRUNC")},
    };
    return d;
}

} // namespace

const SqlDialect& postgresDialect() {
    static const SqlDialect dialect = make();
    return dialect;
}

} // namespace norva::platform::db
