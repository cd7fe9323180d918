#pragma once

#include <QDateTime>

namespace norva::platform::report {

class ReportDataSet;

// What items print besides their own settings: the page being printed, the moment the print
// started and the row of the report's dataset.
struct RenderContext {
    int pageNumber = 0;
    QDateTime printedAt;
    const ReportDataSet* dataSet = nullptr;
};

} // namespace norva::platform::report
