#pragma once

#include "framework/export/ExportTarget.h"

#include <optional>

class QWidget;

namespace norva::framework {

struct ListingSource;

// "Exportar...": writes what a list shows to a CSV or XLSX file the user chooses, with a modal
// progress that can cancel, and says how it went. A file that cannot be written is an error box
// in Portuguese (and no file); an error of the database goes up like that of any handler.
class ExportCommand {
public:
    // Rows between two reports of progress.
    static constexpr int kProgressEvery = 500;

    // Asks for the file unless `target` is given. True when a file was written.
    static bool run(QWidget* parent, const ListingSource& source, const QString& title,
                    std::optional<ExportTarget> target = std::nullopt);
};

} // namespace norva::framework
