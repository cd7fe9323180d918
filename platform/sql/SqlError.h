#pragma once

#include <QString>
#include <stdexcept>

namespace norva::platform::db {

// Every failure of the database layer. what() carries the whole text (UTF-8); the engine's own
// message, where there is one, is part of it. code() is the engine's own code for it, where the
// engine gave one (SQLite's extended result code, PostgreSQL's SQLSTATE, Oracle's ORA number).
// raisedByServer() tells an error that code on the server raised on purpose (a routine's or a
// trigger's own error, such as the online accounting's) from every other: only the engine's
// implementation, which knows its codes, says so, and such a text never quotes a value the user
// typed.
class SqlError : public std::runtime_error {
public:
    enum class Origin { Other, RaisedByServer };
    explicit SqlError(const QString& message, const QString& code = {},
                      Origin origin = Origin::Other)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_code(code)
        , m_origin(origin) {}
    const QString& message() const noexcept { return m_message; }
    const QString& code() const noexcept { return m_code; }
    bool raisedByServer() const noexcept { return m_origin == Origin::RaisedByServer; }

private:
    QString m_message;
    QString m_code;
    Origin m_origin;
};

} // namespace norva::platform::db
