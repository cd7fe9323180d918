/*
 * Asks for the file to import, through the chooser when one is set and otherwise through the
 * platform's dialog, and remembers the folder for the next time within the run.
 */
#include "framework/import/ImportFileDialog.h"

#include "platform/ui/FileDialog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace norva::framework {

namespace {

ImportFileDialog::Chooser& chooser() {
    static ImportFileDialog::Chooser c;
    return c;
}

QString& lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

void ImportFileDialog::setChooser(Chooser c) {
    chooser() = std::move(c);
}

std::optional<QString> ImportFileDialog::choose(QWidget* parent) {
    // A set chooser answers alone: neither the dialog nor the remembered folder is touched.
    if (chooser())
        return chooser()(parent);
    const QString filter = QCoreApplication::translate(
        "ImportFileDialog", "Planilhas (*.xlsx *.csv);;Pasta de trabalho do Excel "
                            "(*.xlsx);;CSV (*.csv);;Todos os arquivos (*)");
    const QString path = platform::ui::FileDialog::openFileName(
        parent, QCoreApplication::translate("ImportFileDialog", "Importar"), lastFolder(), filter,
        QStringLiteral("ImportFileDialog"));
    if (path.isEmpty())
        return std::nullopt;
    // Kept only after a real choice, so canceling leaves the previous folder in place.
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace norva::framework
