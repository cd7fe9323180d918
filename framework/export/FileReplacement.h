#pragma once

#include <QString>

namespace norva::framework {

// A file written under a temporary name in the folder of its target, which takes the target's
// place in one step once it is complete (what QSaveFile does, for writers that want a path
// rather than a device). Until commit() nothing at the target changes; destroyed without a
// commit, the temporary file goes.
class FileReplacement {
public:
    // Creates the (empty) temporary file; throws ExportError when the folder does not take it.
    explicit FileReplacement(const QString& target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const QString& target() const { return m_target; }
    const QString& temporaryPath() const { return m_temporary; }

    // Gives the file the permissions of the one it replaces (a new file those of the user's
    // mask) and renames it over the target; throws ExportError.
    void commit();

private:
    QString m_target;
    QString m_temporary;
    bool m_committed = false;
};

} // namespace norva::framework
