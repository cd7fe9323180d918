#pragma once

#include <QString>

namespace norva::platform::report {

class Report;

// Sending a report straight to a printer, without a dialog.
class ReportPrinter {
public:
    enum class Result { Printed, Empty, NoPrinter };

    // Whether the system knows any printer.
    static bool printerAvailable();
    // Prints on the named printer, or the default one. NoPrinter when there is none to print on:
    // the caller tells the user (and can offer a PDF) instead of failing silently.
    static Result print(Report& report, const QString& printerName = QString());
};

} // namespace norva::platform::report
