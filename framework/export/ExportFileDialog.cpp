#include "framework/export/ExportFileDialog.h"

#include "data/TDataModule_Library.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>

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

QString startFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

// Qt's catalogue for the module's language: Qt's own texts are English already.
QString qtCatalogue() {
    const data::TDataModule_Library* dm = data::TDataModule_Library::current();
    const QString code = dm ? dm->siLangDispatcher_Main->languages()
                                  .value(dm->siLangDispatcher_Main->activeLanguage() - 1)
                                  .code
                            : QString();
    if (code == QLatin1String("en"))
        return {};
    if (code == QLatin1String("es"))
        return QStringLiteral("qtbase_es");
    return QStringLiteral("qtbase_pt_BR");
}

// Qt's own texts of the dialog (column titles, places, tool tips) in the module's language while
// it is open, unless the host has already installed translations for them.
class QtDialogTexts {
public:
    QtDialogTexts() {
        // Qt's own context and text: a probe, not a text of the module's catalogue.
        static const char* const probeContext = "QFileSystemModel";
        static const char* const probeText = "Name";
        if (QCoreApplication::translate(probeContext, probeText) != QLatin1String(probeText))
            return;
        const QString catalogue = qtCatalogue();
        if (!catalogue.isEmpty() &&
            m_translator.load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    ~QtDialogTexts() {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }
    QtDialogTexts(const QtDialogTexts&) = delete;
    QtDialogTexts& operator=(const QtDialogTexts&) = delete;

private:
    QTranslator m_translator;
    bool m_installed = false;
};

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
    if (chooser())
        return chooser()(parent, suggestedName);

    const QtDialogTexts texts;
    QFileDialog dialog(parent, QCoreApplication::translate("ExportFileDialog", "Exportar lista"));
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
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& f) {
        dialog.setDefaultSuffix(
            exportFormatSuffix(f == csvFilter() ? ExportFormat::Csv : ExportFormat::Xlsx));
    });
    dialog.resize(800, 480);
    dialog.setDirectory(startFolder());
    dialog.selectFile(fileNameOf(suggestedName) + QStringLiteral(".xlsx"));
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const QString path = dialog.selectedFiles().constFirst();
        if (QFileInfo::exists(path) && !confirmReplace(path))
            continue;
        const ExportFormat byFilter =
            dialog.selectedNameFilter() == csvFilter() ? ExportFormat::Csv : ExportFormat::Xlsx;
        lastFolder() = QFileInfo(path).absolutePath();
        return ExportTarget{path, exportFormatOfPath(path, byFilter)};
    }
}

} // namespace norva::framework
