/*
 * Describes Oracle's SQL traits in one shared SqlDialect, which OracleConnection passes to its
 * base class.
 */
#include "platform/engines/oracle/OracleDialect.h"

namespace norva::platform::db {

namespace {

// The server itself: statements are written for it already.
SqlDialect make() {
    SqlDialect d;
    d.engine = QStringLiteral("oracle");
    d.passesStatementsAsWritten = true;
    // Has to agree with QtSqlCursor, which binds by ":name" when it is given names.
    d.marker = SqlDialect::Marker::Named;
    d.upperCaseIdentifiers = false;
    d.deleteNeedsFrom = false;
    d.derivedTableNeedsAlias = false;
    d.schemaObjectsAsQuotedNames = false;
    d.releasesSavepoints = false;
    d.lockRowsClause = QStringLiteral(" FOR UPDATE");
    return d;
}

} // namespace

const SqlDialect& oracleDialect() {
    // Built once on the first call, even with several threads, so the returned reference stays the
    // same.
    static const SqlDialect dialect = make();
    return dialect;
}

} // namespace norva::platform::db
