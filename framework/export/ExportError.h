#pragma once

#include <QString>
#include <stdexcept>

namespace norva::framework {

// A failure of an export that is not the database's: the file could not be created, written or
// put in place, or the rows do not fit the chosen format. what() carries the text (UTF-8), in
// words the user can act on.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

    // The file (or the temporary file beside it) could not be created; `detail` is the system's
    // reason.
    static ExportError cannotCreate(const QString& path, const QString& detail);
    // Writing the file or putting it in place failed half way.
    static ExportError cannotWrite(const QString& path, const QString& detail);

private:
    QString m_message;
};

} // namespace norva::framework
