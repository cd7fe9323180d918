#pragma once

#include "framework/export/ExportFormat.h"

#include <QString>

namespace norva::framework {

// Where an export goes: the file's path and the format it is written in.
struct ExportTarget {
    QString path;
    ExportFormat format = ExportFormat::Xlsx;
};

} // namespace norva::framework
