#pragma once

#include <QString>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

namespace norva::platform::report {

class Report;

// The print preview of a report: maximised, the page fitted to the window, with the printer
// button and a save button that writes a PDF.
class ReportPreview {
public:
    enum class Result { Shown, Empty };

    // Shows the preview modally. Nothing is shown when the report has nothing to print.
    static Result exec(Report& report, QWidget* parent = nullptr);

    // The dialog set up for the report on the given printer, not yet shown (the caller owns it).
    static QPrintPreviewDialog* create(Report& report, QPrinter& printer, QWidget* parent);

    // The file name the save button proposes: the report's title as a file name, ".pdf".
    static QString suggestedFileName(const Report& report);
};

} // namespace norva::platform::report
