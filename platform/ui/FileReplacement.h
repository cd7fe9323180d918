#pragma once

#include <QString>

namespace norva::platform::ui {

// A file written under a temporary name in the folder of its target, which takes the target's
// place in one step once it is complete and on the disk (what QSaveFile does, for writers that
// want a path rather than a device). Until commit() nothing at the target changes; destroyed
// without a commit, the temporary file goes. A target that may not be written is refused up
// front: renaming over it would replace a file the user protected.
class FileReplacement {
public:
    // Creates the (empty) temporary file; throws FileError when the target is read-only or the
    // folder does not take the temporary file.
    explicit FileReplacement(const QString& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const QString& target() const { return m_target; }
    const QString& temporaryPath() const { return m_temporary; }

    // Flushes the temporary file to the disk, gives it the permissions of the file it replaces
    // (a new file those of the user's mask), renames it over the target and flushes the folder;
    // throws FileError, leaving the target as it was.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};

} // namespace norva::platform::ui
