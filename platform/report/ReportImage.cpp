#include "platform/report/ReportImage.h"

#include <QPainter>

namespace norva::platform::report {

ReportImage::ReportImage(ReportBand* band)
    : ReportItem(Kind::Image, band) {}

void ReportImage::paint(QPainter& p, const QRect& rect, const RenderContext&) const {
    if (m_picture.isNull())
        return;
    // The same image object on every page lets a PDF embed the picture once.
    if (m_stretch) {
        p.drawImage(QRectF(rect), m_picture);
    } else {
        p.save();
        p.setClipRect(rect);
        p.drawImage(rect.topLeft(), m_picture);
        p.restore();
    }
}

} // namespace norva::platform::report
