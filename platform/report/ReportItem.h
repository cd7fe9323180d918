#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QRect>
#include <optional>

class QPainter;

namespace norva::platform::report {

class ReportBand;
struct RenderContext;

// Something printed on a band: its place and size are in pixels from the band's top left corner.
// The band owns its items; deleting an item takes it off the band.
class ReportItem : public QObject {
    Q_OBJECT
public:
    enum class Kind { Label, DBText, SysData, Image, Shape };

    ReportItem(Kind kind, ReportBand* band);

    Kind kind() const { return m_kind; }
    ReportBand* band() const;

    int left() const { return m_left; }
    int top() const { return m_top; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int right() const { return m_left + m_width; }
    void setLeft(int x) { m_left = x; }
    void setTop(int y) { m_top = y; }
    void setWidth(int w) { m_width = w; }
    void setHeight(int h) { m_height = h; }
    void setGeometry(int x, int y, int w, int h);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // Horizontal alignment of the content inside the item, and whether the item itself keeps to
    // the band's left edge, right edge or centre (the band's width changes with the orientation).
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment a) { m_alignment = a & Qt::AlignHorizontal_Mask; }
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }

    // The band's font unless the item has one of its own.
    QFont font() const;
    bool hasOwnFont() const { return m_font.has_value(); }
    void setFont(const QFont& f) { m_font = f; }
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& c) { m_fontColor = c; }

    bool transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }

    // A number for the report code's own use (the logo box marks its first fill with it).
    int tag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }

    // Where the item prints on a band of the given width, from the band's top left corner.
    virtual QRect placedRect(int bandWidth, const RenderContext& ctx) const;
    // How tall the item wants to be for the current row; only stretching items differ.
    virtual int neededHeight(const RenderContext& ctx) const;
    // Called once before a print starts.
    virtual void prepare(const RenderContext& ctx);
    virtual void paint(QPainter& p, const QRect& rect, const RenderContext& ctx) const = 0;

private:
    Kind m_kind;
    int m_left = 0;
    int m_top = 0;
    int m_width = 65;
    int m_height = 17;
    bool m_enabled = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    std::optional<QFont> m_font;
    QColor m_fontColor = Qt::black;
    bool m_transparent = true;
    QColor m_color = Qt::white;
    int m_tag = 0;
};

} // namespace norva::platform::report
