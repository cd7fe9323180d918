/*
 * Maps export formats to file extensions and back, ignoring case.
 */
#include "framework/export/ExportFormat.h"

#include <QFileInfo>

namespace norva::framework {

QString exportFormatSuffix(ExportFormat format) {
    return format == ExportFormat::Csv ? QStringLiteral("csv") : QStringLiteral("xlsx");
}

ExportFormat exportFormatOfPath(const QString& path, ExportFormat fallback) {
    // Only the part after the last dot counts, so "lista.v2.CSV" gives Csv.
    const QString suffix = QFileInfo(path).suffix();
    for (ExportFormat f : {ExportFormat::Csv, ExportFormat::Xlsx})
        if (suffix.compare(exportFormatSuffix(f), Qt::CaseInsensitive) == 0)
            return f;
    return fallback;
}

} // namespace norva::framework
