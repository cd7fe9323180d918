/*
 * Builds and runs a modal print preview for a report. exec() first asks a throwaway renderer
 * whether there is anything to print, then has create() assemble the dialog around a printer. The
 * dialog's paint requests and its save action call back into the report under guarded(). Both
 * callbacks keep a reference to the report, so it must outlive the dialog.
 */
#include "platform/report/ReportPreview.h"

#include "platform/report/PdfFileSaver.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolBar>
#include <exception>
#include <memory>

namespace norva::platform::report {

namespace {

// Each request gets its own renderer, so begin() runs the report's before-print handler again and
// rewinds the dataset before every repaint.
void paintOn(Report& report, QPrinter* printer, QObject* sender) {
    // The preview's own paint request: a failure goes to the application's error handling
    // instead of Qt's event loop.
    platform::ui::guarded(sender, [&] {
        ReportRenderer renderer(report);
        if (renderer.begin())
            renderer.paint(*printer);
    });
}

void saveAsPdf(Report& report, QWidget* parent) {
    platform::ui::guarded(parent, [&] {
        PdfFileSaver::save(report, parent,
                           QCoreApplication::translate("ReportPreview", "Salvar como PDF"));
    });
}

} // namespace

QString ReportPreview::suggestedFileName(const Report& report) {
    QString name = report.documentTitle().trimmed();
    // Characters that Windows rejects in file names become underscores: "Vendas 1/2" gives "Vendas
    // 1_2.pdf".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Relatorio");
    return name + QStringLiteral(".pdf");
}

// The dialog keeps the pointer to the printer, so the caller must keep the printer alive as long
// as the dialog.
QPrintPreviewDialog* ReportPreview::create(Report& report, QPrinter& printer, QWidget* parent) {
    printer.setPageLayout(report.page().pageLayout());
    printer.setDocName(report.documentTitle());
    auto* dialog = new QPrintPreviewDialog(&printer, parent);
    dialog->setWindowTitle(report.documentTitle().isEmpty()
                               ? QCoreApplication::translate("ReportPreview", "Visualização")
                               : report.documentTitle());
    // The dialog is also the context object, so the connection ends with it and the lambda cannot
    // run on a destroyed dialog.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog,
                     [&report, dialog](QPrinter* p) { paintOn(report, p, dialog); });
    // The view and the toolbar are Qt's own children of the dialog, found by type; if either is
    // absent, its setup is skipped.
    if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
        view->fitInView();
    if (auto* bar = dialog->findChild<QToolBar*>()) {
        auto* save =
            new QAction(QCoreApplication::translate("ReportPreview", "Salvar como PDF"), dialog);
        save->setObjectName(QStringLiteral("SalvarPdf"));
        save->setShortcut(QKeySequence::Save);
        save->setToolTip(QCoreApplication::translate(
            "ReportPreview", "Salvar o relatório em um arquivo PDF (Ctrl+S)"));
        QObject::connect(save, &QAction::triggered, dialog,
                         [&report, dialog] { saveAsPdf(report, dialog); });
        bar->addSeparator();
        bar->addAction(save);
    }
    dialog->setWindowState(dialog->windowState() | Qt::WindowMaximized);
    return dialog;
}

ReportPreview::Result ReportPreview::exec(Report& report, QWidget* parent) {
    {
        // Nothing to preview: no empty window.
        ReportRenderer probe(report);
        if (!probe.begin())
            return Result::Empty;
    }
    QPrinter printer(QPrinter::HighResolution);
    // Declared after the printer, so the dialog is destroyed first and does not outlive the
    // printer it points to.
    std::unique_ptr<QPrintPreviewDialog> dialog(create(report, printer, parent));
    dialog->exec();
    return Result::Shown;
}

} // namespace norva::platform::report
