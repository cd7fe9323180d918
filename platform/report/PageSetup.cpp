#include "platform/report/PageSetup.h"

#include <cmath>

namespace norva::platform::report {

int PageSetup::mmToPx(double mm) {
    // A hair of tolerance so that a whole number of pixels given in millimetres stays whole.
    return int(std::floor(mm * kPixelsPerInch / 25.4 + 1e-9));
}

QSizeF PageSetup::pageSizeMm() const {
    const QSizeF size = QPageSize(paper).size(QPageSize::Millimeter);
    return orientation == Orientation::Portrait ? size : size.transposed();
}

int PageSetup::usableWidthPx() const {
    return mmToPx(pageSizeMm().width() - leftMarginMm - rightMarginMm);
}

int PageSetup::usableHeightPx() const {
    return mmToPx(pageSizeMm().height() - topMarginMm - bottomMarginMm);
}

QPageLayout PageSetup::pageLayout() const {
    return QPageLayout(QPageSize(paper),
                       orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                            : QPageLayout::Landscape,
                       QMarginsF(leftMarginMm, topMarginMm, rightMarginMm, bottomMarginMm),
                       QPageLayout::Millimeter);
}

} // namespace norva::platform::report
