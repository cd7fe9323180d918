/*
 * Measures, places and draws the text that a derived item returns from text(). Placement, height
 * and painting each ask for the text again with the same context, so text() must give the same
 * answer throughout one band.
 */
#include "platform/report/ReportTextItem.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace norva::platform::report {

QRect ReportTextItem::placedRect(int bandWidth, const RenderContext& ctx) const {
    QRect r = ReportItem::placedRect(bandWidth, ctx);
    if (!m_autoSize)
        return r;
    // Rounds up and adds one pixel: an advance of 41.2 gives a width of 43.
    const int w = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text(ctx)))) + 1;
    // A self-sizing item keeps the edge its alignment names.
    if (alignToBand() && (alignment() & Qt::AlignRight))
        r.setLeft(bandWidth - w);
    else if (alignToBand() && (alignment() & Qt::AlignHCenter))
        r.setLeft((bandWidth - w) / 2);
    else if (!alignToBand() && (alignment() & Qt::AlignRight))
        r.setLeft(r.right() + 1 - w);
    // Set last, because setLeft() keeps the right edge and so changes the width. An unaligned item
    // at left 100 and 80 wide has right() 179; with w 43 its left becomes 180 - 43 = 137, and the
    // right edge stays put.
    r.setWidth(w);
    return r;
}

// Without both word wrap and stretching the designed height stands. Otherwise the text is wrapped
// at the item's width in a practically unlimited height, and the result may grow beyond height()
// but not fall below it.
int ReportTextItem::neededHeight(const RenderContext& ctx) const {
    if (!(m_wordWrap && m_autoStretch))
        return height();
    const QFontMetricsF fm(font());
    const QRectF need = fm.boundingRect(QRectF(0, 0, width(), 1e6),
                                        alignment().toInt() | Qt::TextWordWrap, text(ctx));
    return std::max(height(), int(std::ceil(need.height())));
}

void ReportTextItem::paint(QPainter& p, const QRect& rect, const RenderContext& ctx) const {
    // The background is filled before the empty-text exit, so an opaque item without text still
    // shows its colour.
    if (!transparent())
        p.fillRect(rect, color());
    const QString t = text(ctx);
    if (t.isEmpty())
        return;
    p.setFont(font());
    p.setPen(fontColor());
    int flags = alignment().toInt();
    // Wrapped text starts at the top so that its lines run down into the stretched height; a
    // single line is centred vertically.
    if (m_wordWrap)
        flags |= Qt::AlignTop | Qt::TextWordWrap;
    else
        flags |= Qt::AlignVCenter;
    // A text that does not fit its item is cut at the item's edges, as the designer shows it.
    p.drawText(rect, flags, t);
}

} // namespace norva::platform::report
