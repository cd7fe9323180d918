/*
 * Checks the preview and print entry points on a small listing report backed by a real SQLite
 * file. The fixture fills a table with 100 rows, and the query reaches it through the alias
 * "Data_Base" that ReportDb sets up. The tests then look at the preview dialog without showing it,
 * at a report with no rows, and at printing on a machine without printers.
 */
#include "tests/report/ReportDb.h"

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

using namespace norva::platform::report;

namespace {

class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<ReportDb>(tmp.file(QStringLiteral("p.db")), 100);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO")});
        report.setDocumentTitle(QStringLiteral("Listagem: Locais/Entrega"));
        report.addBand(BandType::PageHeader)->setHeight(500);
        ReportBand* detail = report.addBand(BandType::Detail);
        detail->setHeight(14);
        detail->addDBText()->setDataField(QStringLiteral("NOME"));
        report.setQuery(&query);
    }
    // Members are destroyed in reverse order: the report before the query it points to, and the
    // database before the folder holding its file.
    norva::testsupport::TempDir tmp;
    std::unique_ptr<ReportDb> db;
    norva::platform::db::Query query;
    Report report;
};

TEST_F(ReportPreviewTest, OpensMaximisedFittedWithTheReportsPagesAndAPdfSaveButton) {
    QPrinter printer(QPrinter::HighResolution);
    // The caller owns the dialog. It uses `printer`, which is declared first so that it outlives
    // it.
    std::unique_ptr<QPrintPreviewDialog> dialog(ReportPreview::create(report, printer, nullptr));
    EXPECT_TRUE(dialog->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Listagem: Locais/Entrega"));
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_NE(dialog->findChild<QAction*>(QStringLiteral("SalvarPdf")), nullptr);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    // The dialog is never shown, so the pages have to be generated by an explicit call. The 100
    // rows split into 39 + 39 + 22, which makes three pages.
    view->updatePreview();
    // 1046 - 500 = 546 px: 39 rows of 14 px per page.
    EXPECT_EQ(view->pageCount(), 3);
    // The title's ":" and "/" each become "_", and the extension is appended.
    EXPECT_EQ(ReportPreview::suggestedFileName(report),
              QStringLiteral("Listagem_ Locais_Entrega.pdf"));
}

TEST_F(ReportPreviewTest, NothingToPreviewShowsNoWindow) {
    db->exec(QStringLiteral("DELETE FROM LOCAL"));
    // A window left open would hang here; the timer fails the test instead.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // The timer can fire inside the event loop of an open dialog. Rejecting the dialogs lets
    // exec() return, so the test ends with a failure.
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
        ADD_FAILURE() << "a preview window was shown";
    });
    watchdog.start(5000);
    EXPECT_EQ(ReportPreview::exec(report), ReportPreview::Result::Empty);
}

TEST_F(ReportPreviewTest, PrintingWithoutAnyPrinterSaysSo) {
    // The result depends on the machine, so the test only runs where no printer is installed.
    if (ReportPrinter::printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(ReportPrinter::print(report), ReportPrinter::Result::NoPrinter);
}

} // namespace
