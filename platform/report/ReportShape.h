#pragma once

#include "platform/report/ReportItem.h"

namespace norva::platform::report {

// A line or a frame: horizontal and vertical lines run through the middle of the item.
class ReportShape : public ReportItem {
    Q_OBJECT
public:
    enum class Shape { HorizontalLine, VerticalLine, Rectangle };

    explicit ReportShape(ReportBand* band, Shape shape = Shape::HorizontalLine);

    Shape shape() const { return m_shape; }
    void setShape(Shape s) { m_shape = s; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int w) { m_penWidth = w; }
    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor& c) { m_penColor = c; }

    void paint(QPainter& p, const QRect& rect, const RenderContext& ctx) const override;

private:
    Shape m_shape;
    int m_penWidth = 1;
    QColor m_penColor = Qt::black;
};

} // namespace norva::platform::report
