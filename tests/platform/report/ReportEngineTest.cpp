/*
 * Builds small reports over a new test database, exports them to PDF and reads the text back to
 * check paging, content and failures. The tests that print rows hand a query or a dataset to
 * SimpleReport, call exportToPdf, and compare the page count it returns with what the layout
 * predicts. Page and band geometry has tests of its own that need no database, and the expected
 * page counts elsewhere follow from those pixel sizes. Where a query is used it is created before
 * the report, so the report, which holds only a raw pointer, is destroyed first.
 */
#include "tests/support/PdfText.h"
#include "tests/support/ReportDb.h"

#include "platform/dataset/Query.h"
#include "platform/report/QueryDataSet.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"

#include <QFile>
#include <stdexcept>

using namespace norva::platform::report;

namespace {

// A small listing on the LOCAL table: a header with a title, a column header, one field per
// column and a footer with the date of printing and the page number.
struct SimpleReport {
    // q may be null, and a test can then supply its rows through setDataSet. The caller keeps
    // ownership of q and has to keep it alive while the report uses it.
    explicit SimpleReport(norva::platform::db::Query* q) {
        // A fixed printing time makes the footer text predictable.
        report.setPrintedAt(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
        ReportBand* header = report.addBand(BandType::PageHeader, QStringLiteral("Header"));
        // The band heights decide the page counts expected by the tests: 40 + 18 + 30 = 88 px go
        // to the header, column header and footer, and each row takes 14 px. Changing one of them
        // means working those counts out again.
        header->setHeight(40);
        ReportLabel* title = header->addLabel(QStringLiteral("Title"));
        title->setCaption(QStringLiteral("Relação de Locais"));
        title->setAutoSize(true);
        title->setAlignment(Qt::AlignRight);
        title->setAlignToBand(true);
        title->setGeometry(0, 8, 100, 22);
        ReportBand* columns = report.addBand(BandType::ColumnHeader);
        columns->setHeight(18);
        ReportLabel* c1 = columns->addLabel();
        c1->setCaption(QStringLiteral("Código"));
        c1->setGeometry(1, 1, 60, 16);
        detail = report.addBand(BandType::Detail);
        detail->setHeight(14);
        ReportDBText* f1 = detail->addDBText(QStringLiteral("Codigo"));
        f1->setDataField(QStringLiteral("codigo"));
        f1->setGeometry(1, 0, 60, 14);
        ReportDBText* f2 = detail->addDBText(QStringLiteral("Nome"));
        f2->setDataField(QStringLiteral("NOME"));
        // Left is 71 because the first field starts at 1, is 60 wide and is followed by the usual
        // gap of 10.
        f2->setGeometry(71, 0, 300, 14);
        ReportBand* footer = report.addBand(BandType::PageFooter);
        footer->setHeight(30);
        // No setData call here: the default kind prints the date and time given to setPrintedAt.
        ReportSysData* when = footer->addSysData();
        when->setPrefix(QStringLiteral("Emissão: "));
        when->setGeometry(300, 8, 200, 16);
        ReportSysData* page = footer->addSysData();
        page->setData(ReportSysData::Data::PageNumber);
        page->setPrefix(QStringLiteral("Página: "));
        page->setAlignment(Qt::AlignRight);
        page->setAlignToBand(true);
        page->setGeometry(0, 8, 100, 16);
        report.setQuery(q);
    }
    Report report;
    // Points into report and is not owned; tests use it to reach the row's fields.
    ReportBand* detail = nullptr;
};

// Google Test makes a new fixture object for each test, so rows added by one test are not seen by
// the next. db is declared after tmp and is therefore destroyed before it.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override { db = std::make_unique<ReportDb>(); }
    // The query is returned unopened; a test that needs a cursor position or a filled buffer opens
    // it itself.
    std::unique_ptr<norva::platform::db::Query> query(const QString& sql) {
        auto q = std::make_unique<norva::platform::db::Query>();
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql({sql});
        return q;
    }
    norva::testsupport::TempDir tmp;
    std::unique_ptr<ReportDb> db;
};

TEST(PageSetupTest, BandsSpanThePageInsideTheMarginsAtNinetySixPixelsPerInch) {
    // A4 is 210 x 297 mm. Less 10 mm on each side, 190 mm * 96 / 25.4 = 718.1 and 277 mm * 96 /
    // 25.4 = 1046.9, both cut down to whole pixels.
    PageSetup a4;
    EXPECT_EQ(a4.usableWidthPx(), 718);
    EXPECT_EQ(a4.usableHeightPx(), 1046);
    a4.orientation = Orientation::Landscape;
    EXPECT_EQ(a4.usableWidthPx(), 1046);
    EXPECT_EQ(a4.usableHeightPx(), 718);
    EXPECT_EQ(a4.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(a4.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    EXPECT_EQ(PageSetup::mmToPx(25.4), 96);
}

TEST(ReportBandTest, PlacesItemsSideBySideTenPixelsApartAndFollowsTheOrientation) {
    Report report;
    ReportBand* band = report.addBand(BandType::ColumnHeader);
    EXPECT_EQ(band->nextItemLeft(), 1);
    int x = band->nextItemLeft();
    band->addLabel()->setGeometry(x, 0, 50, 10);
    x = band->nextItemLeft();
    ReportLabel* b = band->addLabel();
    b->setGeometry(x, 0, 80, 10);
    // 1 + 50 + 10 = 61, and after the second label 61 + 80 + 10 = 151. Once that label is deleted
    // the answer is 61 again, so the position has to come from the items still in the band.
    EXPECT_EQ(b->left(), 61);
    EXPECT_EQ(band->nextItemLeft(), 151);
    delete b; // a freed item leaves the band
    EXPECT_EQ(band->items().size(), 1);
    EXPECT_EQ(band->nextItemLeft(), 61);
    EXPECT_EQ(band->width(), 718);
    // The existing band must take the new width without being added again.
    report.setOrientation(Orientation::Landscape);
    EXPECT_EQ(band->width(), 1046);
}

TEST_F(ReportEngineTest, PrintsHeaderAndFooterOnEveryPageAndEveryRowOnce) {
    db->fill(150);
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO"));
    SimpleReport r(q.get());
    const QString pdf = tmp.file(QStringLiteral("a.pdf"));
    // 1046 - 40 - 18 - 30 = 958 px of body: 68 rows of 14 px per page.
    EXPECT_EQ(r.report.exportToPdf(pdf), 3);
    // 150 rows split into 68, 68 and 14.
    EXPECT_EQ(pdfPages(pdf), 3);
    const QString text = pdfText(pdf);
    EXPECT_EQ(text.count(QStringLiteral("Relação de Locais")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Código")), 3);
    EXPECT_EQ(text.count(QStringLiteral("Emissão: 05/03/2024 14:30:15")), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(pdfText(pdf, page, page).contains(QStringLiteral("Página: %1").arg(page)));
    EXPECT_EQ(text.count(QStringLiteral("Local de entrega ")), 150);
    // The line break after the number keeps a longer number with the same first digits from
    // matching.
    EXPECT_TRUE(pdfText(pdf, 1, 1).contains(QStringLiteral("Local de entrega 68\n")));
    EXPECT_TRUE(pdfText(pdf, 2, 2).contains(QStringLiteral("Local de entrega 69\n")));
    EXPECT_TRUE(pdfText(pdf, 3, 3).contains(QStringLiteral("Local de entrega 150\n")));
}

TEST_F(ReportEngineTest, EmptyDatasetPrintsNothingOrItsPageAsTheReportSays) {
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL"));
    SimpleReport r(q.get());
    const QString pdf = tmp.file(QStringLiteral("empty.pdf"));
    // With no rows the export returns 0 pages and does not create the file.
    EXPECT_EQ(r.report.exportToPdf(pdf), 0);
    EXPECT_FALSE(QFile::exists(pdf));

    r.report.setPrintIfEmpty(true);
    EXPECT_EQ(r.report.exportToPdf(pdf), 1);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Relação de Locais")));
    EXPECT_TRUE(text.contains(QStringLiteral("Página: 1")));
    EXPECT_FALSE(text.contains(QStringLiteral("Local de entrega")));

    r.report.setQuery(nullptr); // no dataset at all prints as an empty one
    EXPECT_EQ(r.report.exportToPdf(pdf), 1);
}

TEST_F(ReportEngineTest, HeaderCanBeLeftOffTheFirstPageAndFooterOffTheLast) {
    db->fill(100);
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO"));
    SimpleReport r(q.get());
    // 100 rows need two pages whether or not the missing header frees its 40 px: the first page
    // holds 68 rows with 958 px of body, or 71 with 998 px.
    r.report.setFirstPageHeader(false);
    r.report.setLastPageFooter(false);
    const QString pdf = tmp.file(QStringLiteral("b.pdf"));
    ASSERT_EQ(r.report.exportToPdf(pdf), 2);
    EXPECT_FALSE(pdfText(pdf, 1, 1).contains(QStringLiteral("Relação de Locais")));
    EXPECT_TRUE(pdfText(pdf, 1, 1).contains(QStringLiteral("Página: 1")));
    EXPECT_TRUE(pdfText(pdf, 2, 2).contains(QStringLiteral("Relação de Locais")));
    EXPECT_FALSE(pdfText(pdf, 2, 2).contains(QStringLiteral("Página: 2")));
}

TEST_F(ReportEngineTest, RowsStreamWithoutFillingTheSourceQuery) {
    db->fill(5000);
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL WHERE CODIGO <= :LIMITE "
                                  "ORDER BY CODIGO"));
    // The limit has to reach the report's own reading of the rows: 300 rows make 5 pages, whereas
    // all 5000 would make 74.
    q->paramByName(QStringLiteral("LIMITE")).setAsInteger(300);
    q->open();
    // Gives the open query a position that the export could disturb.
    q->moveTo(4);
    SimpleReport r(q.get());
    const QString pdf = tmp.file(QStringLiteral("c.pdf"));
    EXPECT_EQ(r.report.exportToPdf(pdf), 5);
    EXPECT_EQ(pdfText(pdf).count(QStringLiteral("Local de entrega ")), 300);
    // The grid's query is where it was: same row, nothing more read into its buffer.
    EXPECT_EQ(q->recNo(), 4);
    EXPECT_LE(q->fetchedRowCount(), 10);
    auto* ds = qobject_cast<QueryDataSet*>(r.report.dataSet());
    ASSERT_NE(ds, nullptr);
    EXPECT_FALSE(ds->readsBuffer());
}

TEST_F(ReportEngineTest, AQueryThatHasReadAllItsRowsPrintsFromItsBuffer) {
    db->fill(3);
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO"));
    q->open();
    // Going to the last row makes the query fetch everything, which is what lets the report use
    // the buffer.
    q->last();
    db->exec(QStringLiteral("DELETE FROM LOCAL")); // what the grid shows is what prints
    SimpleReport r(q.get());
    const QString pdf = tmp.file(QStringLiteral("d.pdf"));
    EXPECT_EQ(r.report.exportToPdf(pdf), 1);
    EXPECT_EQ(pdfText(pdf).count(QStringLiteral("Local de entrega ")), 3);
    EXPECT_TRUE(qobject_cast<QueryDataSet*>(r.report.dataSet())->readsBuffer());
}

TEST_F(ReportEngineTest, StretchingMemoGrowsItsBandAndKeepsEveryWord) {
    // 120 words of 8 characters with their spaces cannot fit on one line of a field 300 px wide.
    db->exec(QStringLiteral("INSERT INTO LOCAL (CODIGO, NOME) VALUES (1, '%1fim')")
                 .arg(QStringLiteral("palavra ").repeated(120)));
    db->exec(QStringLiteral("INSERT INTO LOCAL (CODIGO, NOME) VALUES (2, 'curto')"));
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO"));
    SimpleReport r(q.get());
    // The field is found by the name passed to addDBText.
    auto* memo = r.detail->findChild<ReportDBText*>(QStringLiteral("Nome"));
    memo->setWordWrap(true);
    memo->setAutoStretch(true);
    const QString pdf = tmp.file(QStringLiteral("e.pdf"));
    ASSERT_EQ(r.report.exportToPdf(pdf), 1);
    const QString text = pdfText(pdf);
    // An exact count catches both words lost at a line break and words printed twice.
    EXPECT_EQ(text.count(QStringLiteral("palavra")), 120);
    EXPECT_TRUE(text.contains(QStringLiteral("fim")));
    EXPECT_TRUE(text.contains(QStringLiteral("curto")));
}

// A dataset that fails after a few rows, as a lost connection would.
class FailingDataSet : public ReportDataSet {
public:
    void first() override { m_row = 0; }
    // Never ends by itself, so the exception in next() is the only way out of the reading loop.
    bool eof() const override { return false; }
    // The 200th call after first() throws. By then 200 rows have been delivered, more than the 136
    // that fill two pages, so the failure comes well into the report.
    void next() override {
        if (++m_row == 200)
            throw std::runtime_error("conexão perdida");
    }
    // Any field name maps to column 0, whose value is the row number.
    int indexOf(const QString&) const override { return 0; }
    QVariant value(int) const override { return m_row; }

private:
    int m_row = 0;
};

TEST_F(ReportEngineTest, AFailureWhileReadingRowsLeavesNoHalfWrittenFile) {
    SimpleReport r(nullptr);
    FailingDataSet rows;
    // The dataset stays on the test's stack; the report only gets its address.
    r.report.setDataSet(&rows);
    const QString pdf = tmp.file(QStringLiteral("f.pdf"));
    // The dataset's own exception has to reach the caller of exportToPdf.
    EXPECT_THROW(r.report.exportToPdf(pdf), std::runtime_error);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(ReportEngineTest, AnUnwritableFileIsReportedNotIgnored) {
    auto q = query(QStringLiteral("SELECT CODIGO, NOME FROM LOCAL"));
    SimpleReport r(q.get());
    // Without this the empty table would end the export with 0 pages before the path mattered.
    r.report.setPrintIfEmpty(true);
    EXPECT_THROW(r.report.exportToPdf(tmp.file(QStringLiteral("nao/existe/g.pdf"))),
                 std::runtime_error);
}

} // namespace
