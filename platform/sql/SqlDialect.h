#pragma once

#include "platform/sql/SqlSemanticRules.h"

#include <QHash>
#include <QString>

namespace norva::platform::db {

// Everything in which an engine's SQL differs from Oracle's, as data: each engine describes itself
// with one of these (platform/engines/<engine>/), and the translator reads nothing else about it.
// Templates take their pieces through QString::arg: %1, %2, %3 as documented per member. Names
// handed to templates are upper case (unquoted Oracle names) or exactly as quoted.
//
// An engine's dialect lives as long as the program (the translator keeps its word tables by the
// dialect's address).
struct SqlDialect {
    enum class Marker { Named, Question, DollarNumber };

    // The engine's name ("sqlite", "postgresql", "oracle"): the key under which what others keep
    // per engine (a host's schema scripts) is found, so that they never ask which engine it is.
    QString engine;

    // Statements go to the engine as written (the server itself): only the order of their
    // parameter markers is worked out.
    bool passesStatementsAsWritten = false;
    Marker marker;
    // Unquoted names are written upper case, as Oracle reads them (result column names then
    // match the server's).
    bool upperCaseIdentifiers;
    // A quoted name written in upper case ("CODIGO") is written in lower case: the engine keeps
    // unquoted names in lower case, Oracle in upper case, so "CODIGO" names its column codigo.
    bool foldQuotedUpperCase = false;
    // A backslash in a string literal may be an escape, by a setting of the server
    // (standard_conforming_strings): a literal holding one is written as an escape string with
    // the backslash doubled, which reads as the server's literal does whatever that setting is.
    bool backslashEscapeStrings = false;
    // "DELETE t WHERE" needs "DELETE FROM t WHERE".
    bool deleteNeedsFrom;
    // "FROM (SELECT ...)" needs an alias after the parenthesis.
    bool derivedTableNeedsAlias;
    // Host schemas live in one database as tables named "SCHEMA.OBJECT": a schema table named
    // without an alias gets its bare name as alias, and SCHEMA.TABLE.COLUMN becomes TABLE.COLUMN.
    bool schemaObjectsAsQuotedNames;
    // %1 schema, %2 object.
    QString schemaObject;
    // %1 schema, %2 package, %3 member.
    QString packageRoutine;
    // %1 schema, %2 routine.
    QString schemaRoutine;
    // %1 sequence name ("SCHEMA.NAME" or "NAME"), to be placed inside a string literal.
    QString sequenceNextValue;
    QString sequenceCurrentValue;
    // Replaces the SYSDATE pseudo-column.
    QString sysdate;
    // %1 role as a string literal, %2 the marker the password is bound to.
    QString setRole;
    // %1 a routine call taken out of a BEGIN ... END; block.
    QString callStatement;
    // Function renames, applied only to a name followed by "(".
    QHash<QString, QString> functions;
    // Keyword renames (set operators and the like).
    QHash<QString, QString> keywords;

    // Transactions. The statement that starts one; empty where the driver's own call does it
    // (Oracle starts a transaction with the first change: the driver only stops committing).
    QString beginTransaction;
    // A savepoint taken outside a transaction opens one (SQLite); the servers refuse it.
    bool savepointOpensTransaction = false;
    // RELEASE SAVEPOINT exists (Oracle has none: a savepoint lasts until the transaction ends).
    bool releasesSavepoints = true;
    // Appended to a SELECT to lock its rows until the transaction ends; empty where the write
    // transaction itself excludes every other writer (SQLite).
    QString lockRowsClause;

    // Where the engine's meaning of an expression differs from the server's, the rewrite that
    // restores it.
    SqlSemanticRules semantics;
};

} // namespace norva::platform::db
