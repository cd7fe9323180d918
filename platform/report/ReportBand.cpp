#include "platform/report/ReportBand.h"

#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"

#include <QPainter>

namespace norva::platform::report {

ReportBand::ReportBand(BandType type, Report* report)
    : QObject(report)
    , m_type(type) {}

Report* ReportBand::report() const {
    return qobject_cast<Report*>(parent());
}

int ReportBand::width() const {
    const Report* r = report();
    return r ? r->bandWidth() : 0;
}

QFont ReportBand::font() const {
    if (m_font)
        return *m_font;
    const Report* r = report();
    return r ? r->font() : QFont();
}

QList<ReportItem*> ReportBand::items() const {
    return findChildren<ReportItem*>(QString(), Qt::FindDirectChildrenOnly);
}

template <typename T> T* ReportBand::add(T* item, const QString& name) {
    item->setObjectName(name);
    return item;
}

ReportLabel* ReportBand::addLabel(const QString& name) {
    return add(new ReportLabel(this), name);
}

ReportDBText* ReportBand::addDBText(const QString& name) {
    return add(new ReportDBText(this), name);
}

ReportSysData* ReportBand::addSysData(const QString& name) {
    return add(new ReportSysData(this), name);
}

ReportImage* ReportBand::addImage(const QString& name) {
    return add(new ReportImage(this), name);
}

ReportShape* ReportBand::addShape(const QString& name) {
    return add(new ReportShape(this), name);
}

int ReportBand::nextItemLeft() const {
    const QList<ReportItem*> all = items();
    if (all.isEmpty())
        return 1;
    int rightmost = 0;
    for (const ReportItem* item : all)
        rightmost = std::max(rightmost, item->right());
    return rightmost + kItemSpacing;
}

int ReportBand::printHeight(const RenderContext& ctx) const {
    int h = m_height;
    for (const ReportItem* item : items()) {
        if (!item->enabled())
            continue;
        const int needed = item->neededHeight(ctx);
        if (needed > item->height()) // a stretching item keeps its designed gap below
            h = std::max(h, item->top() + needed +
                                std::max(0, m_height - item->top() - item->height()));
    }
    return h;
}

void ReportBand::paint(QPainter& p, int top, int height, const RenderContext& ctx) const {
    const int w = width();
    const QRect area(0, top, w, height);
    if (m_color.isValid())
        p.fillRect(area, m_color);
    for (const ReportItem* item : items()) {
        if (!item->enabled())
            continue;
        QRect r = item->placedRect(w, ctx).translated(0, top);
        if (item->neededHeight(ctx) > r.height())
            r.setHeight(item->neededHeight(ctx));
        item->paint(p, r, ctx);
    }
    if (m_frame.top || m_frame.bottom || m_frame.left || m_frame.right) {
        p.setPen(QPen(m_frame.color, m_frame.width, Qt::SolidLine, Qt::SquareCap));
        const QRectF f = QRectF(area).adjusted(m_frame.width / 2.0, m_frame.width / 2.0,
                                               -m_frame.width / 2.0, -m_frame.width / 2.0);
        if (m_frame.top)
            p.drawLine(f.topLeft(), f.topRight());
        if (m_frame.bottom)
            p.drawLine(f.bottomLeft(), f.bottomRight());
        if (m_frame.left)
            p.drawLine(f.topLeft(), f.bottomLeft());
        if (m_frame.right)
            p.drawLine(f.topRight(), f.bottomRight());
    }
}

} // namespace norva::platform::report
