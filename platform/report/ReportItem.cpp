#include "platform/report/ReportItem.h"

#include "platform/report/ReportBand.h"

namespace norva::platform::report {

ReportItem::ReportItem(Kind kind, ReportBand* band)
    : QObject(band)
    , m_kind(kind) {}

ReportBand* ReportItem::band() const {
    return qobject_cast<ReportBand*>(parent());
}

void ReportItem::setGeometry(int x, int y, int w, int h) {
    m_left = x;
    m_top = y;
    m_width = w;
    m_height = h;
}

QFont ReportItem::font() const {
    if (m_font)
        return *m_font;
    const ReportBand* b = band();
    return b ? b->font() : QFont();
}

QRect ReportItem::placedRect(int bandWidth, const RenderContext&) const {
    int x = m_left;
    if (m_alignToBand) {
        if (m_alignment & Qt::AlignRight)
            x = bandWidth - m_width;
        else if (m_alignment & Qt::AlignHCenter)
            x = (bandWidth - m_width) / 2;
        else
            x = 0;
    }
    return QRect(x, m_top, m_width, m_height);
}

int ReportItem::neededHeight(const RenderContext&) const {
    return m_height;
}

void ReportItem::prepare(const RenderContext&) {}

} // namespace norva::platform::report
