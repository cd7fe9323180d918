#include "errors/ErroArtwork.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace norva::errors {

namespace {
const QColor kNavy(0, 0, 128);
const QColor kNavyLight(34, 64, 160);
const QColor kFrame(26, 46, 110);
} // namespace

QPixmap ErroArtwork::background(QSize size, const QString& title, int footerTop) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();

    const int band = 30;
    QLinearGradient header(0, 0, w, 0);
    header.setColorAt(0, kNavy);
    header.setColorAt(1, kNavyLight);
    p.fillRect(0, 0, w, band, header);
    p.fillRect(0, band, w, 2, QColor(200, 40, 40));

    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(16, 0, w - 32, band), Qt::AlignVCenter | Qt::AlignLeft, title);

    QLinearGradient footer(0, footerTop, 0, h);
    footer.setColorAt(0, QColor(244, 246, 251));
    footer.setColorAt(1, QColor(232, 236, 246));
    p.fillRect(0, footerTop, w, h - footerTop, footer);
    p.setPen(QColor(214, 220, 234));
    p.drawLine(0, footerTop, w, footerTop);

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(kFrame);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return pixmap;
}

QPixmap ErroArtwork::icon(QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal d = qMin(size.width(), size.height()) - 6;
    const QRectF circle((size.width() - d) / 2, (size.height() - d) / 2, d, d);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(circle.translated(0, 2));

    QRadialGradient fill(circle.center() - QPointF(d / 5, d / 5), d * 0.75);
    fill.setColorAt(0, QColor(239, 83, 80));
    fill.setColorAt(1, QColor(183, 28, 28));
    p.setBrush(fill);
    p.setPen(QPen(QColor(140, 20, 20), 1.2));
    p.drawEllipse(circle);

    // The exclamation mark: a tapered bar and a dot.
    const qreal cx = circle.center().x();
    const qreal top = circle.top() + d * 0.2;
    const qreal bottom = circle.top() + d * 0.62;
    QPainterPath bar;
    bar.moveTo(cx - d * 0.07, top);
    bar.lineTo(cx + d * 0.07, top);
    bar.lineTo(cx + d * 0.035, bottom);
    bar.lineTo(cx - d * 0.035, bottom);
    bar.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(bar);
    const qreal r = d * 0.065;
    p.drawEllipse(QPointF(cx, circle.top() + d * 0.76), r, r);
    return pixmap;
}

} // namespace norva::errors
