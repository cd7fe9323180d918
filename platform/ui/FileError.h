#pragma once

#include <QString>
#include <stdexcept>

namespace norva::platform::ui {

// A file the user asked for (a listing in PDF, an exported list) that could not be written or put
// in place. what() carries the text (UTF-8) in words the user can act on; each says that the file
// that was there before, if any, is as it was.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const noexcept { return m_message; }

    // The file (or the temporary file beside it) could not be created; `detail` is the system's
    // reason.
    static FileError cannotCreate(const QString& path, const QString& detail);
    // Writing the file or putting it in place failed half way.
    static FileError cannotWrite(const QString& path, const QString& detail);
    // The file to replace may not be written.
    static FileError readOnly(const QString& path);

private:
    QString m_message;
};

} // namespace norva::platform::ui
