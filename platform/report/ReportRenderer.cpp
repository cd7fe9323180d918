/*
 * Lays a report out on a paged device. begin() prepares the context, rewinds the dataset and
 * decides whether there is anything to print; paint() then walks the rows from that position,
 * breaking pages as the detail bands fill them. Both share m_ctx and m_hasRows, so each paint()
 * needs its own begin() before it.
 */
#include "platform/report/ReportRenderer.h"

#include "platform/report/PageSetup.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDataSet.h"
#include "platform/report/ReportItem.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <stdexcept>

namespace norva::platform::report {

ReportRenderer::ReportRenderer(Report& report)
    : m_report(report) {}

bool ReportRenderer::begin() {
    if (m_report.beforePrint)
        m_report.beforePrint();
    // A fresh context drops the page number and time left by an earlier run.
    m_ctx = RenderContext();
    m_ctx.printedAt = m_report.printedAt();
    if (!m_ctx.printedAt.isValid()) {
        // Drops the milliseconds, so 10:15:30.250 becomes 10:15:30.000.
        const QDateTime now = QDateTime::currentDateTime();
        m_ctx.printedAt = now.addMSecs(-now.time().msec());
    }
    ReportDataSet* ds = m_report.dataSet();
    m_ctx.dataSet = ds;
    if (ds)
        ds->first();
    m_hasRows = ds && !ds->eof();
    // Items are prepared only after the dataset stands on its first row and the context is filled
    // in.
    for (ReportBand* band : m_report.bands())
        for (ReportItem* item : band->items())
            item->prepare(m_ctx);
    return m_hasRows || m_report.printIfEmpty();
}

namespace {

// Draws one optional band at y and moves y below it. The handler runs before the height is
// measured, so changes it makes to the band count in the layout.
void printBand(QPainter& p, ReportBand* band, int& y, const RenderContext& ctx) {
    if (!band)
        return;
    if (band->beforePrint)
        band->beforePrint();
    const int h = band->printHeight(ctx);
    band->paint(p, y, h, ctx);
    y += h;
}

} // namespace

int ReportRenderer::paint(QPagedPaintDevice& device) {
    // The layout has to be set before the painter opens the device, because it determines the
    // first page.
    device.setPageLayout(m_report.page().pageLayout());
    QPainter p;
    if (!p.begin(&device))
        throw std::runtime_error("Não foi possível iniciar a impressão do relatório.");
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on coordinates are report pixels; a device with twice kPixelsPerInch gets a scale
    // of 2.
    const double scale = device.logicalDpiX() / PageSetup::kPixelsPerInch;
    p.scale(scale, scale);

    ReportBand* header = m_report.band(BandType::PageHeader);
    ReportBand* columnHeader = m_report.band(BandType::ColumnHeader);
    ReportBand* detail = m_report.band(BandType::Detail);
    ReportBand* footer = m_report.band(BandType::PageFooter);
    ReportDataSet* ds = m_report.dataSet();

    const int pageHeight = m_report.pageHeight();
    // The body ends where the footer's fixed height begins: a page height of 1000 and a footer of
    // 60 give 940. The space is reserved even on a last page that omits the footer.
    const int footerTop = footer ? pageHeight - footer->height() : pageHeight;
    int pages = 0;
    int y = 0;
    int bodyTop = 0;

    auto startPage = [&] {
        // The painter opens on the first page, so newPage() is needed only from the second one on.
        if (pages > 0 && !device.newPage())
            throw std::runtime_error("Não foi possível iniciar uma nova página do relatório.");
        ++pages;
        m_ctx.pageNumber = pages;
        y = 0;
        if (pages > 1 || m_report.firstPageHeader())
            printBand(p, header, y, m_ctx);
        printBand(p, columnHeader, y, m_ctx);
        // Remembers where the rows start, which lets the page-break test recognise a page that has
        // no rows yet.
        bodyTop = y;
    };
    auto finishPage = [&](bool last) {
        if (footer && (!last || m_report.lastPageFooter())) {
            int fy = footerTop;
            printBand(p, footer, fy, m_ctx);
        }
    };

    try {
        startPage();
        // m_hasRows is tested first and is true only with a dataset, so ds is not dereferenced
        // when null. Without rows the page still gets its headers and footer.
        while (m_hasRows && detail && !ds->eof()) {
            if (detail->beforePrint)
                detail->beforePrint();
            const int h = detail->printHeight(m_ctx);
            // With footerTop 940, a row of height 50 at y 900 would end at 950 and moves to a new
            // page. The second condition stops a row that is too tall even for an empty page from
            // leaving a blank page behind.
            if (y + h > footerTop && y > bodyTop) {
                finishPage(false);
                startPage();
            }
            if (y + h > footerTop) {
                // Taller than a whole page: what does not fit is cut at the footer.
                p.save();
                p.setClipRect(QRect(0, y, m_report.bandWidth(), footerTop - y));
                detail->paint(p, y, h, m_ctx);
                p.restore();
                // Marks the page as full, so the next row that has any height starts a new one.
                y = footerTop;
            } else {
                detail->paint(p, y, h, m_ctx);
                y += h;
            }
            ds->next();
        }
        finishPage(true);
    } catch (...) {
        p.end();
        throw;
    }
    p.end();
    return pages;
}

} // namespace norva::platform::report
