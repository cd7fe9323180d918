#include "framework/report/ImpressaoRelatorio.h"

#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace norva::framework {

using platform::report::ReportPreview;
using platform::report::ReportPrinter;
using platform::ui::MessageButtons;
using platform::ui::MessageResult;
using platform::ui::Messages;

namespace {

ImpressaoRelatorio::EscolhaArquivo& escolhaArquivo() {
    static ImpressaoRelatorio::EscolhaArquivo escolha;
    return escolha;
}

QString dialogoSalvar(QWidget* parent, const QString& sugestao) {
    return QFileDialog::getSaveFileName(
        parent, QCoreApplication::translate("ImpressaoRelatorio", "Salvar relatório em PDF"),
        QDir::home().filePath(sugestao),
        QCoreApplication::translate("ImpressaoRelatorio", "Arquivos PDF (*.pdf)"));
}

QString nadaParaImprimir() {
    return QCoreApplication::translate("ImpressaoRelatorio", "Não há dados para imprimir.");
}

} // namespace

void ImpressaoRelatorio::setEscolhaArquivo(EscolhaArquivo escolha) {
    escolhaArquivo() = std::move(escolha);
}

void ImpressaoRelatorio::Visualiza(platform::report::Report& report, QWidget* parent) {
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
        break;
    }
    if (Messages::confirm(
            QCoreApplication::translate("ImpressaoRelatorio",
                                        "Nenhuma impressora está instalada neste computador.\n"
                                        "Deseja salvar o relatório em um arquivo PDF?"),
            MessageButtons::YesNo) != MessageResult::Yes)
        return;
    const QString sugestao = ReportPreview::suggestedFileName(report);
    QString arquivo =
        escolhaArquivo() ? escolhaArquivo()(parent, sugestao) : dialogoSalvar(parent, sugestao);
    if (arquivo.isEmpty())
        return;
    if (!arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".pdf");
    if (report.exportToPdf(arquivo) == 0) {
        Messages::information(nadaParaImprimir());
        return;
    }
    Messages::information(
        QCoreApplication::translate("ImpressaoRelatorio", "Relatório salvo em \"%1\".")
            .arg(QDir::toNativeSeparators(arquivo)));
}

} // namespace norva::framework
