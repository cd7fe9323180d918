#pragma once

#include "framework/export/ExportTarget.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace norva::framework {

// Asks where to export a list and in which format: a save dialog with a filter per format
// (XLSX first), starting in the folder used last with a name taken from the list's title. The
// format follows the file's extension, else the chosen filter; replacing an existing file is
// confirmed through the message service.
class ExportFileDialog {
public:
    using Chooser =
        std::function<std::optional<ExportTarget>(QWidget* parent, const QString& suggestedName)>;

    // The file chosen, or nothing when the user cancels.
    static std::optional<ExportTarget> choose(QWidget* parent, const QString& suggestedName);

    // Answers in place of the dialog (tests give a path); an empty chooser brings it back.
    static void setChooser(Chooser chooser);

    // A list's title as a file name, without the characters file systems refuse.
    static QString fileNameOf(const QString& title);

    static QString xlsxFilter();
    static QString csvFilter();
};

} // namespace norva::framework
