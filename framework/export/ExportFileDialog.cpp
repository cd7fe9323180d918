/*
 * Asks where an export goes and in which format. choose() offers a file name made from the list's
 * title and repeats the dialog until the user cancels or settles on a path that is free or may be
 * replaced. Two statics are shared by all calls: a chooser that, once set, answers in place of the
 * dialog, and the folder of the last export.
 */
#include "framework/export/ExportFileDialog.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace norva::framework {

namespace {

ExportFileDialog::Chooser& chooser() {
    static ExportFileDialog::Chooser c;
    return c;
}

// Where the next dialog opens: the folder of the last export, else the user's documents.
QString& lastFolder() {
    static QString folder;
    return folder;
}

// Only a Yes lets the file be replaced; any other answer leads back to the dialog.
bool confirmReplace(const QString& path) {
    return platform::ui::Messages::confirm(
               QCoreApplication::translate("ExportFileDialog",
                                           "O arquivo \"%1\" já existe. Deseja substituí-lo?")
                   .arg(QFileInfo(path).fileName())) == platform::ui::MessageResult::Yes;
}

} // namespace

QString ExportFileDialog::xlsxFilter() {
    return QCoreApplication::translate("ExportFileDialog", "Pasta de trabalho do Excel (*.xlsx)");
}

QString ExportFileDialog::csvFilter() {
    return QCoreApplication::translate("ExportFileDialog",
                                       "CSV separado por ponto e vírgula (*.csv)");
}

void ExportFileDialog::setChooser(Chooser c) {
    chooser() = std::move(c);
}

// Turns a title into a usable file name: "Vendas: 1/2" becomes "Vendas_ 1_2". simplified() comes
// first, so tabs and line breaks turn into spaces and not underscores. Leading dots are dropped,
// and a title with nothing left, such as "...", gives the fixed name.
QString ExportFileDialog::fileNameOf(const QString& title) {
    QString name;
    for (QChar c : title.simplified())
        name += QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control
                    ? QLatin1Char('_')
                    : c;
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Exportacao") : name;
}

std::optional<ExportTarget> ExportFileDialog::choose(QWidget* parent,
                                                     const QString& suggestedName) {
    // The chooser's answer is returned as it is, without the question about replacing and without
    // touching the remembered folder.
    if (chooser())
        return chooser()(parent, suggestedName);

    platform::ui::FileDialog dialog(
        parent, QCoreApplication::translate("ExportFileDialog", "Exportar lista"), lastFolder());
    dialog.setObjectName(QStringLiteral("ExportFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Replacing is asked below, in the module's language, through the message service.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::LookIn,
                        QCoreApplication::translate("ExportFileDialog", "Pasta:"));
    dialog.setLabelText(QFileDialog::FileName,
                        QCoreApplication::translate("ExportFileDialog", "Nome do arquivo:"));
    dialog.setLabelText(QFileDialog::FileType,
                        QCoreApplication::translate("ExportFileDialog", "Tipo:"));
    dialog.setLabelText(QFileDialog::Accept,
                        QCoreApplication::translate("ExportFileDialog", "&Salvar"));
    dialog.setLabelText(QFileDialog::Reject,
                        QCoreApplication::translate("ExportFileDialog", "Cancelar"));
    dialog.setNameFilters({xlsxFilter(), csvFilter()});
    dialog.setDefaultSuffix(exportFormatSuffix(ExportFormat::Xlsx));
    // The default suffix completes a name typed without an extension, so it has to follow the
    // filter; the value set before matches the filter listed first.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(
            exportFormatSuffix(f == csvFilter() ? ExportFormat::Csv : ExportFormat::Xlsx));
    });
    dialog.resize(800, 480);
    dialog.selectFile(fileNameOf(suggestedName) + QStringLiteral(".xlsx"));
    // The same dialog object is shown again after a refused replacement, so its settings need not
    // be made anew.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (QFileInfo::exists(path) && !confirmReplace(path))
            continue;
        const ExportFormat byFilter =
            dialog.selectedNameFilter() == csvFilter() ? ExportFormat::Csv : ExportFormat::Xlsx;
        // Remembered only once the path is settled, so cancelling leaves the earlier folder in
        // force.
        lastFolder() = QFileInfo(path).absolutePath();
        return ExportTarget{path, exportFormatOfPath(path, byFilter)};
    }
}

} // namespace norva::framework
