#include "platform/db/Connection.h"

#include "platform/sql/SqlDialect.h"
#include "platform/sql/SqlError.h"

namespace norva::platform::db {

void Connection::begin() {
    control(dialect().beginTransaction);
}

void Connection::commit() {
    control(QStringLiteral("COMMIT"));
}

void Connection::rollback() {
    control(QStringLiteral("ROLLBACK"));
}

void Connection::runScript(const QString& script) {
    (void)script;
    throw SqlError(QStringLiteral("Este banco de dados não executa scripts de várias instruções."));
}

void Connection::savepoint(const QString& name) {
    control(QStringLiteral("SAVEPOINT ") + name);
}

void Connection::rollbackToSavepoint(const QString& name) {
    control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
}

void Connection::releaseSavepoint(const QString& name) {
    if (dialect().releasesSavepoints)
        control(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

} // namespace norva::platform::db
