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

private:
    QString m_message;
    QString m_code;
};

} // namespace norva::platform::db
