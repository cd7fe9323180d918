#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace norva::platform::report {
class Report;
}

namespace norva::framework {

// How the module's screens put a report in front of the user: in the print preview, or straight
// on the printer. Both tell the user when there is nothing to print; printing on a machine
// without a printer says so and offers to save the report as a PDF instead.
class ImpressaoRelatorio {
public:
    // Chooses where a PDF goes, given a proposed file name; empty when the user gives up.
    using EscolhaArquivo = std::function<QString(QWidget* parent, const QString& sugestao)>;

    static void Visualiza(platform::report::Report& report, QWidget* parent = nullptr);
    // The report's output device is the printer: no preview, no print dialog.
    static void Imprime(platform::report::Report& report, QWidget* parent = nullptr);

    // Replaces the save dialog (tests); an empty function brings the dialog back.
    static void setEscolhaArquivo(EscolhaArquivo escolha);
};

} // namespace norva::framework
