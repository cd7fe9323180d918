/*
 * Prints a report without a dialog: it picks a printer, lets a ReportRenderer decide whether there
 * is anything to print, and paints on the device. The printer check comes first, so without a
 * printer the report's before-print handler does not run.
 */
#include "platform/report/ReportPrinter.h"

#include "platform/report/Report.h"
#include "platform/report/ReportRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace norva::platform::report {

bool ReportPrinter::printerAvailable() {
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

ReportPrinter::Result ReportPrinter::print(Report& report, const QString& printerName) {
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    // A null info alone is no failure: with no default printer, or with an unknown name, printing
    // goes on if the system lists some printer.
    if (info.isNull() && !printerAvailable())
        return Result::NoPrinter;
    ReportRenderer renderer(report);
    if (!renderer.begin())
        return Result::Empty;
    // The fallback takes the first listed printer; the check above has already ruled out an empty
    // list.
    QPrinter printer(info.isNull() ? QPrinterInfo::printerInfo(
                                         QPrinterInfo::availablePrinterNames().constFirst())
                                   : info,
                     QPrinter::HighResolution);
    printer.setDocName(report.documentTitle());
    renderer.paint(printer);
    return Result::Printed;
}

} // namespace norva::platform::report
