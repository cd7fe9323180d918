#pragma once

#include <QAbstractFileIconProvider>

namespace norva::platform::ui {

// Icons and type names of the files a file dialog lists, told from the name alone. Qt's own
// provider opens every file whose name does not settle its type to read its first bytes; closing
// that descriptor drops every POSIX lock the process holds on the file, and an SQLite database
// in the listed folder (its -wal and -shm above all) then looks unused to every other process,
// which checkpoints and deletes the log the program is still writing. Nothing here opens a file.
// Called from the dialog's gathering thread: it keeps no state.
class FileIconsByName : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace norva::platform::ui
