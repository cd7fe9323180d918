/*
 * Draws a line through the middle of the item's rectangle, or a frame along its edges. The shape
 * selects the geometry, while pen colour and width apply to every shape. The painter's pen and
 * brush are left changed.
 */
#include "platform/report/ReportShape.h"

#include <QPainter>
#include <QPen>

namespace norva::platform::report {

ReportShape::ReportShape(ReportBand* band, Shape shape)
    : ReportItem(Kind::Shape, band)
    , m_shape(shape) {}

void ReportShape::paint(QPainter& p, const QRect& rect, const RenderContext&) const {
    const QRectF r(rect);
    // Flat caps end a line exactly at its end points; square caps would lengthen it by half the
    // pen width.
    p.setPen(QPen(m_penColor, m_penWidth, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    switch (m_shape) {
    case Shape::HorizontalLine:
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        break;
    case Shape::VerticalLine:
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        break;
    case Shape::Rectangle: {
        // The pen straddles the outline, so the frame moves inwards by half its width: a pen of 4
        // insets each side by 2 and stays within the rectangle.
        const double half = m_penWidth / 2.0;
        if (!transparent())
            p.setBrush(color());
        p.drawRect(r.adjusted(half, half, -half, -half));
        break;
    }
    }
}

} // namespace norva::platform::report
