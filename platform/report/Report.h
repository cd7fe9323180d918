#pragma once

#include "platform/report/PageSetup.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDataSet.h"

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

namespace norva::platform::db {
class Query;
}

namespace norva::platform::report {

// A banded report page: a page header and a column header at the top of every page, a detail
// band per row of the dataset, a page footer at the bottom of every page. Positions are pixels
// at 100 % zoom; the outputs (PDF, preview, printer) scale them to their device.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    PageSetup& page() { return m_page; }
    const PageSetup& page() const { return m_page; }
    Orientation orientation() const { return m_page.orientation; }
    void setOrientation(Orientation o) { m_page.orientation = o; }
    // Every band spans the page inside its margins.
    int bandWidth() const { return m_page.usableWidthPx(); }
    int pageHeight() const { return m_page.usableHeightPx(); }

    QFont font() const { return m_font; }
    void setFont(const QFont& f) { m_font = f; }

    // Whether the report prints its page (header, column header, footer) for an empty dataset.
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    bool firstPageHeader() const { return m_firstPageHeader; }
    void setFirstPageHeader(bool on) { m_firstPageHeader = on; }
    bool lastPageFooter() const { return m_lastPageFooter; }
    void setLastPageFooter(bool on) { m_lastPageFooter = on; }

    // The document's name in PDF properties, print queues and the preview's caption.
    virtual QString documentTitle() const { return m_documentTitle; }
    void setDocumentTitle(const QString& t) { m_documentTitle = t; }

    ReportBand* addBand(BandType type, const QString& name = {});
    QList<ReportBand*> bands() const;
    // The first enabled band of the type, or null.
    ReportBand* band(BandType type) const;

    // The rows the detail band prints; none prints as an empty dataset.
    ReportDataSet* dataSet() const { return m_dataSet; }
    // Not owned unless its parent is the report.
    void setDataSet(ReportDataSet* ds);
    // The report reads the query's rows through a dataset of its own (see QueryDataSet).
    void setQuery(db::Query* query);

    // The time printed as "date and time of printing"; when unset, the moment a print starts.
    void setPrintedAt(const QDateTime& t) { m_printedAt = t; }
    QDateTime printedAt() const { return m_printedAt; }

    // Runs when a print is about to start, before any row is read.
    std::function<void()> beforePrint;

    // Writes the report to a PDF file and returns its number of pages. A report with no rows that
    // does not print when empty writes no file and returns 0. The PDF is written beside `path`
    // and takes its place only when whole, so on any failure the file that was there (if any) is
    // as it was: ui::FileError when the target is read-only, cannot be created or written, or no
    // page came out; the data's own errors for the rows.
    int exportToPdf(const QString& path);

private:
    PageSetup m_page;
    QFont m_font;
    bool m_printIfEmpty = false;
    bool m_firstPageHeader = true;
    bool m_lastPageFooter = true;
    QString m_documentTitle;
    QPointer<ReportDataSet> m_dataSet;
    QDateTime m_printedAt;
};

} // namespace norva::platform::report
