#pragma once

#include "platform/report/RenderContext.h"

class QPagedPaintDevice;

namespace norva::platform::report {

class Report;

// One print of a report: page by page, row by row, so that only the current row and the current
// page exist at any moment.
class ReportRenderer {
public:
    explicit ReportRenderer(Report& report);

    // Runs the report's before-print handler and starts reading the rows. False when there is
    // nothing to print (an empty dataset and a report that does not print its page anyway).
    bool begin();
    // Paints every page on the device (after begin() said yes) and returns the number of pages.
    // The device gets the report's page layout.
    int paint(QPagedPaintDevice& device);

private:
    Report& m_report;
    RenderContext m_ctx;
    bool m_hasRows = false;
};

} // namespace norva::platform::report
