/*
 * Turns a connection read-only for the guard's lifetime through SQLite's authorizer callback. The
 * constructor installs the callback with this object as its context, and SQLite then calls it for
 * each action while compiling a statement. Selects, column reads and recursion pass, a function
 * passes if its name is in the fixed list, and all else is denied, which makes the prepare fail.
 * The first refusal is kept as Portuguese text for the caller's message.
 */
#include "platform/engines/sqlite/SqliteReadOnlyGuard.h"

#include <QSet>
#include <sqlite3.h>

namespace norva::platform::db {

namespace {

// Entries must be in upper case, because the lookup converts the name it is given before
// comparing.
const QSet<QString>& allowedFunctions() {
    static const QSet<QString> names{
        // The engine's own, reading only.
        QStringLiteral("ABS"), QStringLiteral("AVG"), QStringLiteral("COALESCE"),
        QStringLiteral("COUNT"), QStringLiteral("DATE"), QStringLiteral("DATETIME"),
        QStringLiteral("GLOB"), QStringLiteral("IFNULL"), QStringLiteral("INSTR"),
        QStringLiteral("JULIANDAY"), QStringLiteral("LENGTH"), QStringLiteral("LIKE"),
        QStringLiteral("LOWER"), QStringLiteral("LTRIM"), QStringLiteral("MAX"),
        QStringLiteral("MIN"), QStringLiteral("NULLIF"), QStringLiteral("REPLACE"),
        QStringLiteral("ROUND"), QStringLiteral("RTRIM"), QStringLiteral("STRFTIME"),
        QStringLiteral("SUBSTR"), QStringLiteral("SUM"), QStringLiteral("TIME"),
        QStringLiteral("TOTAL"), QStringLiteral("TRIM"), QStringLiteral("TYPEOF"),
        QStringLiteral("UPPER"),
        // What the translator writes for the server's functions and operators.
        QStringLiteral("ORA_ADD"), QStringLiteral("ORA_AS"), QStringLiteral("ORA_CONCAT"),
        QStringLiteral("ORA_DIV"), QStringLiteral("ORA_INSTR"), QStringLiteral("ORA_LENGTH"),
        QStringLiteral("ORA_ROUND"), QStringLiteral("ORA_SUB"), QStringLiteral("ORA_SUBSTR"),
        QStringLiteral("ORA_TRANSLATE"), QStringLiteral("ORA_TRUNC"), QStringLiteral("SYSDATE"),
        QStringLiteral("TO_DATE"),
        // The host session's getters, which the screens' own statements read.
        QStringLiteral("NORVA.PKG_NORVA.GET_EMPRESA"),
        QStringLiteral("NORVA.PKG_NORVA.GET_USUARIO"),
        QStringLiteral("NORVA.PKG_NORVA.GET_NO_INSERT"),
        QStringLiteral("NORVA.PKG_NORVA.GET_NO_UPDATE"),
        QStringLiteral("NORVA.PKG_NORVA.GET_NO_DELETE"),
        QStringLiteral("NORVA.PKG_ERRO.MENSAGEM_ERRO")};
    return names;
}

} // namespace

SqliteReadOnlyGuard::SqliteReadOnlyGuard(sqlite3* db)
    : m_db(db) {
    // SQLite keeps one authorizer per connection, so this replaces an earlier one.
    sqlite3_set_authorizer(m_db, &SqliteReadOnlyGuard::authorize, this);
}

SqliteReadOnlyGuard::~SqliteReadOnlyGuard() {
    // The callback holds a pointer to this object, so it must be gone before the object is. The
    // connection must therefore outlive the guard.
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
}

bool SqliteReadOnlyGuard::isAllowedFunction(const QString& name) {
    return allowedFunctions().contains(name.toUpper());
}

int SqliteReadOnlyGuard::authorize(void* self, int action, const char*, const char* b, const char*,
                                   const char*) {
    auto* guard = static_cast<SqliteReadOnlyGuard*>(self);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION: {
        // The function's name is the fourth argument (b).
        const QString name = QString::fromUtf8(b);
        if (isAllowedFunction(name))
            return SQLITE_OK;
        // Only the first refusal sets the text; later ones are still denied but leave it
        // unchanged.
        if (guard->m_denied.isEmpty())
            guard->m_denied = QStringLiteral("a função %1").arg(name);
        return SQLITE_DENY;
    }
    default:
        if (guard->m_denied.isEmpty())
            guard->m_denied = QStringLiteral("uma gravação ou um comando que não é de leitura");
        return SQLITE_DENY;
    }
}

} // namespace norva::platform::db
