#pragma once

#include "platform/sql/SqlError.h"

namespace norva::platform::db {

// Another session holds what a statement needed (SQLite's write lock for the whole busy timeout,
// a row lock the server would not wait for) and nothing was done: the same action may simply be
// tried again. The text says just that, whatever the engine said; the error's code keeps the
// engine's own.
inline QString busyMessage() {
    return QStringLiteral("O banco de dados está ocupado por outra estação. Tente novamente.");
}
inline SqlError busyError(const QString& code) {
    return SqlError(busyMessage(), code);
}
inline bool isBusy(const SqlError& e) {
    return e.message() == busyMessage();
}

} // namespace norva::platform::db
