/*
 * Builds the messages for a file that could not be created, written or replaced. Each factory
 * looks its text up in the "FileError" translation context and fills in the names; the constructor
 * keeps the result both as UTF-8 and as a QString.
 */
#include "platform/ui/FileError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace norva::platform::ui {

FileError FileError::cannotCreate(const QString& path, const QString& detail) {
    const QFileInfo info(path);
    // The arguments go in together, so a "%2" inside a file name is not taken for a placeholder.
    // "/tmp/a.pdf" gives "a.pdf" and "/tmp".
    return FileError(
        QCoreApplication::translate(
            "FileError", "Não foi possível criar o arquivo \"%1\" na pasta \"%2\". Verifique se a "
                         "pasta existe e se você tem permissão para gravar nela.\n\nDetalhe: %3")
            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), detail));
}

// The text promises that the earlier file is untouched, so throw this only before the target has
// been replaced.
FileError FileError::cannotWrite(const QString& path, const QString& detail) {
    return FileError(QCoreApplication::translate(
                         "FileError",
                         "Não foi possível gravar o arquivo \"%1\". Verifique se há espaço livre "
                         "no disco. O arquivo que já existia com esse nome, se havia um, continua "
                         "como estava.\n\nDetalhe: %2")
                         .arg(QDir::toNativeSeparators(path), detail));
}

FileError FileError::readOnly(const QString& path) {
    return FileError(QCoreApplication::translate(
                         "FileError",
                         "O arquivo \"%1\" é somente leitura e não foi substituído. Escolha outro "
                         "nome ou libere o arquivo para gravação.")
                         .arg(QDir::toNativeSeparators(path)));
}

} // namespace norva::platform::ui
