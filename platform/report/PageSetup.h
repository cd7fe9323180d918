#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>

namespace norva::platform::report {

enum class Orientation { Portrait, Landscape };

// Paper, orientation and margins of a report, in millimetres. The report's items are laid out in
// screen pixels at 100 % zoom (96 per inch); this converts between the two.
struct PageSetup {
    static constexpr double kPixelsPerInch = 96.0;

    QPageSize::PageSizeId paper = QPageSize::A4;
    Orientation orientation = Orientation::Portrait;
    double leftMarginMm = 10;
    double topMarginMm = 10;
    double rightMarginMm = 10;
    double bottomMarginMm = 10;
    int columns = 1;
    int zoom = 100;

    // Whole pixels, rounded down, as the designer shows them.
    static int mmToPx(double mm);

    // The paper turned to the orientation.
    QSizeF pageSizeMm() const;
    // The width and height inside the margins, in pixels: what the bands span.
    int usableWidthPx() const;
    int usableHeightPx() const;

    QPageLayout pageLayout() const;
};

} // namespace norva::platform::report
