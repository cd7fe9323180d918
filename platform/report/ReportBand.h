#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <functional>
#include <optional>

class QPainter;

namespace norva::platform::report {

class Report;
class ReportDBText;
class ReportImage;
class ReportItem;
class ReportLabel;
class ReportShape;
class ReportSysData;
struct RenderContext;

enum class BandType { PageHeader, ColumnHeader, Detail, PageFooter };

// A horizontal strip of a report page, as wide as the page inside its margins. The report owns
// its bands; a band owns its items.
class ReportBand : public QObject {
    Q_OBJECT
public:
    // Spacing the band keeps between an item it places and the rightmost item already on it.
    static constexpr int kItemSpacing = 10;

    ReportBand(BandType type, Report* report);

    BandType bandType() const { return m_type; }
    Report* report() const;

    int height() const { return m_height; }
    void setHeight(int h) { m_height = h; }
    // The usable width of the report's page: it follows the orientation.
    int width() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool on) { m_enabled = on; }

    // An invalid colour leaves the paper showing.
    QColor color() const { return m_color; }
    void setColor(const QColor& c) { m_color = c; }

    struct Frame {
        bool top = false;
        bool bottom = false;
        bool left = false;
        bool right = false;
        int width = 1;
        QColor color = Qt::black;
    };
    const Frame& frame() const { return m_frame; }
    Frame& frame() { return m_frame; }

    // The report's font unless the band has one of its own.
    QFont font() const;
    void setFont(const QFont& f) { m_font = f; }

    QList<ReportItem*> items() const;
    ReportLabel* addLabel(const QString& name = {});
    ReportDBText* addDBText(const QString& name = {});
    ReportSysData* addSysData(const QString& name = {});
    ReportImage* addImage(const QString& name = {});
    ReportShape* addShape(const QString& name = {});

    // Where the band puts the next item added side by side: 1 on an empty band, else
    // kItemSpacing to the right of the rightmost item's right edge.
    int nextItemLeft() const;

    // Runs just before the band prints, every time it prints.
    std::function<void()> beforePrint;

    // The height for the current row: more than the designed one when a stretching item needs it.
    int printHeight(const RenderContext& ctx) const;
    void paint(QPainter& p, int top, int height, const RenderContext& ctx) const;

private:
    template <typename T> T* add(T* item, const QString& name);

    BandType m_type;
    int m_height = 40;
    bool m_enabled = true;
    QColor m_color;
    Frame m_frame;
    std::optional<QFont> m_font;
};

} // namespace norva::platform::report
