#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace norva::framework {

// The open-file dialog of "Importar...": a CSV or Excel file. Tests put a chooser of their own in
// its place.
class ImportFileDialog {
public:
    using Chooser = std::function<std::optional<QString>(QWidget* parent)>;
    static void setChooser(Chooser chooser);
    static std::optional<QString> choose(QWidget* parent);
};

} // namespace norva::framework
