#pragma once

#include <QString>
#include <stdexcept>

namespace norva::framework {

// A file that cannot be imported as a whole: it cannot be read, it is not in a format the import
// takes, or its text is not in the expected encoding. what() carries the text (UTF-8), in words
// the user can act on.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace norva::framework
