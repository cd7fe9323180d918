#include "platform/report/PdfFileSaver.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileError.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace norva::platform::report {

namespace {

PdfFileSaver::Chooser& chooser() {
    static PdfFileSaver::Chooser c;
    return c;
}

// Where the next dialog opens: the folder of the last listing saved, else the user's documents.
QString& lastFolder() {
    static QString folder;
    return folder;
}

QString askForName(QWidget* parent, const QString& caption, const QString& suggested) {
    if (chooser())
        return chooser()(parent, suggested);
    // Replacing is asked below, for the name with its ".pdf", through the message service.
    return ui::FileDialog::saveFileName(
        parent, caption, QDir(ui::FileDialog::existingFolder(lastFolder())).filePath(suggested),
        QCoreApplication::translate("PdfFileSaver", "Arquivos PDF (*.pdf)"),
        QFileDialog::DontConfirmOverwrite, QStringLiteral("PdfFileDialog"));
}

bool confirmReplace(const QString& path) {
    return ui::Messages::confirm(
               QCoreApplication::translate("PdfFileSaver",
                                           "O arquivo \"%1\" já existe. Deseja substituí-lo?")
                   .arg(QFileInfo(path).fileName()),
               ui::MessageButtons::YesNo) == ui::MessageResult::Yes;
}

} // namespace

void PdfFileSaver::setChooser(Chooser c) {
    chooser() = std::move(c);
}

PdfFileSaver::Result PdfFileSaver::save(Report& report, QWidget* parent, const QString& caption,
                                        QString* saved) {
    QString path;
    for (;;) {
        path = askForName(parent, caption, ReportPreview::suggestedFileName(report));
        if (path.isEmpty())
            return Result::Cancelled;
        if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            path += QStringLiteral(".pdf");
        if (!QFileInfo::exists(path) || confirmReplace(path))
            break;
        if (chooser()) // a scripted choice would only choose the same name again
            return Result::Cancelled;
    }
    try {
        if (report.exportToPdf(path) == 0)
            return Result::Empty;
    } catch (const ui::FileError& e) {
        ui::Messages::error(e.message());
        return Result::Failed;
    }
    lastFolder() = QFileInfo(path).absolutePath();
    if (saved)
        *saved = path;
    return Result::Saved;
}

} // namespace norva::platform::report
