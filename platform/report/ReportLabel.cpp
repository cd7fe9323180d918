#include "ReportLabel.h"

namespace platform::report {

ReportLabel::ReportLabel(ReportBand* band)
    : ReportTextItem(Kind::Label, band) {}

QString ReportLabel::text(const RenderContext&) const {
    return m_caption;
}

} // namespace platform::report
