#include "framework/export/ExportError.h"

#include <QDir>
#include <QFileInfo>

namespace norva::framework {

ExportError ExportError::cannotCreate(const QString& path, const QString& detail) {
    const QFileInfo info(path);
    return ExportError(
        QStringLiteral("Não foi possível criar o arquivo \"%1\" na pasta \"%2\". Verifique se a "
                       "pasta existe e se você tem permissão para gravar nela.\n\nDetalhe: %3")
            .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), detail));
}

ExportError ExportError::cannotWrite(const QString& path, const QString& detail) {
    return ExportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\". Verifique se há "
                                      "espaço livre no disco.\n\nDetalhe: %2")
                           .arg(QDir::toNativeSeparators(path), detail));
}

} // namespace norva::framework
