#include "platform/report/ReportLabel.h"

namespace norva::platform::report {

ReportLabel::ReportLabel(ReportBand* band)
    : ReportTextItem(Kind::Label, band) {}

QString ReportLabel::text(const RenderContext&) const {
    return m_caption;
}

} // namespace norva::platform::report
