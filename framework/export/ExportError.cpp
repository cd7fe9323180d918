/*
 * Takes the wording of both errors from the platform's FileError, so that a failed export reads
 * like other file failures.
 */
#include "framework/export/ExportError.h"

#include "platform/ui/FileError.h"

namespace norva::framework {

ExportError ExportError::cannotCreate(const QString& path, const QString& detail) {
    return ExportError(platform::ui::FileError::cannotCreate(path, detail).message());
}

ExportError ExportError::cannotWrite(const QString& path, const QString& detail) {
    return ExportError(platform::ui::FileError::cannotWrite(path, detail).message());
}

} // namespace norva::framework
