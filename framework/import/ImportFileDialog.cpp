#include "framework/import/ImportFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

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
    if (chooser())
        return chooser()(parent);
    QString start = lastFolder();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filter = QCoreApplication::translate(
        "ImportFileDialog", "Planilhas (*.xlsx *.csv);;Pasta de trabalho do Excel "
                            "(*.xlsx);;CSV (*.csv);;Todos os arquivos (*)");
    const QString path = QFileDialog::getOpenFileName(
        parent, QCoreApplication::translate("ImportFileDialog", "Importar"), start, filter);
    if (path.isEmpty())
        return std::nullopt;
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

} // namespace norva::framework
