#pragma once

#include <QString>

namespace norva::framework {

// The kinds of file a list can be exported to.
enum class ExportFormat { Csv, Xlsx };

// The extension of a format's files, without the dot ("csv", "xlsx").
QString exportFormatSuffix(ExportFormat format);

// The format a file name asks for by its extension; `fallback` when it names none of ours.
ExportFormat exportFormatOfPath(const QString& path, ExportFormat fallback);

} // namespace norva::framework
