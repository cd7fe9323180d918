#pragma once

#include "platform/report/ReportItem.h"

#include <QString>

namespace norva::platform::report {

// An item that prints one text: a label, a data field or system data. The text is clipped to the
// item unless the item sizes itself to it; a word-wrapping item can stretch its band downwards.
class ReportTextItem : public ReportItem {
    Q_OBJECT
public:
    using ReportItem::ReportItem;

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // With word wrap: the item grows to show all its lines, and its band with it.
    bool autoStretch() const { return m_autoStretch; }
    void setAutoStretch(bool on) { m_autoStretch = on; }

    virtual QString text(const RenderContext& ctx) const = 0;

    QRect placedRect(int bandWidth, const RenderContext& ctx) const override;
    int neededHeight(const RenderContext& ctx) const override;
    void paint(QPainter& p, const QRect& rect, const RenderContext& ctx) const override;

private:
    bool m_autoSize = false;
    bool m_wordWrap = false;
    bool m_autoStretch = false;
};

} // namespace norva::platform::report
