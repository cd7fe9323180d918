/*
 * Maps the result codes of the preview, the printer and the PDF saver to messages for the user.
 * Printing falls back to a PDF only when there is no printer, and an empty report gives the same
 * notice on each path.
 */
#include "framework/report/ImpressaoRelatorio.h"

#include "platform/report/PdfFileSaver.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>

namespace norva::framework {

using platform::report::PdfFileSaver;
using platform::report::ReportPreview;
using platform::report::ReportPrinter;
using platform::ui::MessageButtons;
using platform::ui::MessageResult;
using platform::ui::Messages;

namespace {

QString nadaParaImprimir() {
    return QCoreApplication::translate("ImpressaoRelatorio", "Não há dados para imprimir.");
}

} // namespace

void ImpressaoRelatorio::setEscolhaArquivo(EscolhaArquivo escolha) {
    // The chooser is handed on to PdfFileSaver and not kept here, so it is not tied to one report
    // or parent window.
    PdfFileSaver::setChooser(std::move(escolha));
}

void ImpressaoRelatorio::Visualiza(platform::report::Report& report, QWidget* parent) {
    // Only an empty report needs a word here; any other result returns silently.
    if (ReportPreview::exec(report, parent) == ReportPreview::Result::Empty)
        Messages::information(nadaParaImprimir());
}

void ImpressaoRelatorio::Imprime(platform::report::Report& report, QWidget* parent) {
    switch (ReportPrinter::print(report)) {
    case ReportPrinter::Result::Printed:
        return;
    case ReportPrinter::Result::Empty:
        Messages::information(nadaParaImprimir());
        return;
    case ReportPrinter::Result::NoPrinter:
        // The one result that leaves the switch and goes on to the PDF offer below; the others
        // have already returned.
        break;
    }
    if (Messages::confirm(
            QCoreApplication::translate("ImpressaoRelatorio",
                                        "Nenhuma impressora está instalada neste computador.\n"
                                        "Deseja salvar o relatório em um arquivo PDF?"),
            MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // Passed to the saver by address and read only in the Saved case, to show the path.
    QString arquivo;
    switch (PdfFileSaver::save(
        report, parent,
        QCoreApplication::translate("ImpressaoRelatorio", "Salvar relatório em PDF"), &arquivo)) {
    case PdfFileSaver::Result::Saved:
        Messages::information(
            QCoreApplication::translate("ImpressaoRelatorio", "Relatório salvo em \"%1\".")
                .arg(QDir::toNativeSeparators(arquivo)));
        return;
    case PdfFileSaver::Result::Empty:
        Messages::information(nadaParaImprimir());
        return;
    // Neither a cancelled nor a failed save gets a message from this method.
    case PdfFileSaver::Result::Cancelled:
    case PdfFileSaver::Result::Failed:
        return;
    }
}

} // namespace norva::framework
