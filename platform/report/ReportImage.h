#pragma once

#include "platform/report/ReportItem.h"

#include <QImage>

namespace norva::platform::report {

// A picture box; an empty box prints nothing.
class ReportImage : public ReportItem {
    Q_OBJECT
public:
    explicit ReportImage(ReportBand* band);

    const QImage& picture() const { return m_picture; }
    // The box keeps its own copy.
    void setPicture(const QImage& image) { m_picture = image; }
    // Stretched pictures fill the box; others keep their size from the top left corner.
    bool stretch() const { return m_stretch; }
    void setStretch(bool on) { m_stretch = on; }

    void paint(QPainter& p, const QRect& rect, const RenderContext& ctx) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
};

} // namespace norva::platform::report
