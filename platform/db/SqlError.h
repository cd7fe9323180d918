#pragma once

#include <QString>
#include <stdexcept>

namespace platform::db {

// Every failure of the database layer. what() carries the whole text (UTF-8); the engine's own
// message, where there is one, is part of it.
class SqlError : public std::runtime_error {
public:
    explicit SqlError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace platform::db
