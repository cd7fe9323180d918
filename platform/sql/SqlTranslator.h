#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace norva::platform::db {

struct SqlDialect;

// One statement ready for the engine: parameters are written as positional markers ("?" on
// SQLite, "$n" on PostgreSQL, untouched ":name" on Oracle) and paramSlots tells, for each marker
// in order, which entry of the statement's parameter list (see SqlParams.h) it takes.
struct TranslatedStatement {
    QString sql;
    QList<int> paramSlots;
    // Values taken out of the statement's text (a role's password), bound to the markers after
    // those of paramSlots.
    QList<QVariant> values;
};

// An Oracle statement may become several engine statements (a BEGIN ... END; block becomes its
// calls and DML run in order). Oracle connections always get exactly one, unchanged.
struct Translation {
    QList<TranslatedStatement> statements;
};

// Rewrites an Oracle statement for the engine whose dialect is given. `paramNames` is the
// statement's parameter list as parseParamNames() returns it. Throws SqlError for text that cannot
// be translated (for example an unterminated string literal).
Translation translate(const QString& oracleSql, const QStringList& paramNames,
                      const SqlDialect& dialect);

} // namespace norva::platform::db
