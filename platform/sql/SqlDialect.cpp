/*
 * Builds one table of SQL differences per engine: flags for syntax rules, templates with numbered
 * placeholders, and maps that replace function names and keywords. forEngine hands out the shared,
 * constant table for an engine.
 */
#include "platform/sql/SqlDialect.h"

namespace norva::platform::db {

namespace {

// Sets no name templates, function map or keyword map, so those fields keep the defaults of
// SqlDialect.
SqlDialect oracle() {
    SqlDialect d;
    d.engine = Engine::Oracle;
    d.marker = SqlDialect::Marker::Named;
    d.upperCaseIdentifiers = false;
    d.deleteNeedsFrom = false;
    d.derivedTableNeedsAlias = false;
    d.schemaObjectsAsQuotedNames = false;
    d.releasesSavepoints = false;
    d.lockRowsClause = QStringLiteral(" FOR UPDATE");
    return d;
}

SqlDialect sqlite() {
    SqlDialect d;
    d.engine = Engine::SQLite;
    d.marker = SqlDialect::Marker::Question;
    d.upperCaseIdentifiers = true;
    d.deleteNeedsFrom = true;
    d.derivedTableNeedsAlias = false;
    d.schemaObjectsAsQuotedNames = true;
    // The dot stands inside the quotes, so schema and object form a single SQLite name: NORVA and
    // ITEM give "NORVA.ITEM", not a table in an attached database.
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
    // In SQLite a SAVEPOINT outside a transaction starts one itself, as a deferred BEGIN would,
    // without taking the write lock at once.
    d.savepointOpensTransaction = true;
    return d;
}

// The server engine: real schemas, package members as functions named PACKAGE__MEMBER in the
// package's schema. Its host schema (PL/pgSQL) supplies the functions named here.
SqlDialect postgresql() {
    SqlDialect d;
    d.engine = Engine::PostgreSQL;
    d.marker = SqlDialect::Marker::DollarNumber;
    d.upperCaseIdentifiers = false;
    // PostgreSQL folds unquoted names to lower case, so a quoted "NORVA" would not match a schema
    // created as NORVA without quotes.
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
    // Has no time zone and no fractions of a second; PostgreSQL keeps it fixed at the start of the
    // transaction.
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
    return d;
}

} // namespace

// The first call builds all three tables, whichever engine is asked for; the returned references
// stay valid until the program ends. A value outside the listed engines gets the Oracle table.
const SqlDialect& SqlDialect::forEngine(Engine engine) {
    static const SqlDialect o = oracle();
    static const SqlDialect s = sqlite();
    static const SqlDialect p = postgresql();
    switch (engine) {
    case Engine::SQLite:
        return s;
    case Engine::PostgreSQL:
        return p;
    case Engine::Oracle:
        break;
    }
    return o;
}

} // namespace norva::platform::db
