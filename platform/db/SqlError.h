#pragma once

#include <QString>
#include <stdexcept>

namespace norva::platform::db {

// Every failure of the database layer. what() carries the whole text (UTF-8); the engine's own
// message, where there is one, is part of it. code() is the engine's own code for it, where the
// engine gave one (SQLite's extended result code, PostgreSQL's SQLSTATE, Oracle's ORA number).
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message, const QString& code = {})
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code) {}
    const QString& message() const noexcept { return m_message; }
    const QString& code() const noexcept { return m_code; }

    // Another session holds what the statement needed (SQLite's write lock, a row lock the
    // server would not wait for) and nothing was done: the same action may simply be tried again.
    // The text says just that, whatever the engine said; `code` keeps the engine's code.
    static SqlError busy(const QString& code) {
        SqlError e(QStringLiteral("O banco de dados está ocupado por outra estação. "
                                  "Tente novamente."),
                   code);
        e.m_busy = true;
        return e;
    }
    bool isBusy() const noexcept { return m_busy; }

private:
    QString m_message;
    QString m_code;
    bool m_busy = false;
};

} // namespace norva::platform::db
