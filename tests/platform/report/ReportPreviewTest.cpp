/*
 * Checks what surrounds a finished report: the preview dialog, the answer when no printer exists,
 * and saving to a PDF file chosen by the user. All tests share one fixture whose report lists 100
 * rows under a very tall header, so that few rows are enough for several pages. The saving test
 * replaces the file chooser and the message boxes with scripted ones, then looks at the file left
 * on disk. Nothing in these tests is meant to wait for a person.
 */
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ReportDb.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/dataset/Query.h"
#include "platform/report/PdfFileSaver.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

using namespace norva::platform::report;

namespace {

// Members are destroyed in reverse order: the report goes before the query it points to, and the
// query before its database.
class ReportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<ReportDb>(100);
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM LOCAL ORDER BY CODIGO")});
        // The colon and the slash are there on purpose, since they must be replaced when the title
        // becomes a file name.
        report.setDocumentTitle(QStringLiteral("Listagem: Locais/Entrega"));
        report.addBand(BandType::PageHeader)->setHeight(500);
        ReportBand* detail = report.addBand(BandType::Detail);
        detail->setHeight(14);
        detail->addDBText()->setDataField(QStringLiteral("NOME"));
        report.setQuery(&query);
    }
    norva::testsupport::TempDir tmp;
    std::unique_ptr<ReportDb> db;
    norva::platform::db::Query query;
    Report report;
};

TEST_F(ReportPreviewTest, OpensMaximisedFittedWithTheReportsPagesAndAPdfSaveButton) {
    // Declared before the dialog so that it outlives it. The page count expected below comes from
    // the report's 96 pixels per inch, not from this printer's higher resolution.
    QPrinter printer(QPrinter::HighResolution);
    std::unique_ptr<QPrintPreviewDialog> dialog(ReportPreview::create(report, printer, nullptr));
    EXPECT_TRUE(dialog->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Listagem: Locais/Entrega"));
    auto* view = dialog->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->zoomMode(), QPrintPreviewWidget::FitInView);
    EXPECT_NE(dialog->findChild<QAction*>(QStringLiteral("SalvarPdf")), nullptr);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    // Has the preview widget paint the report now, without showing the dialog; the page count is
    // known only after that. 100 rows at 39 per page give 39, 39 and 22.
    view->updatePreview();
    // 1046 - 500 = 546 px: 39 rows of 14 px per page.
    EXPECT_EQ(view->pageCount(), 3);
    EXPECT_EQ(ReportPreview::suggestedFileName(report),
              QStringLiteral("Listagem_ Locais_Entrega.pdf"));
}

TEST_F(ReportPreviewTest, NothingToPreviewShowsNoWindow) {
    db->exec(QStringLiteral("DELETE FROM LOCAL"));
    // A window left open would hang here; the timer fails the test instead.
    QTimer watchdog;
    // exec would run its own event loop while a window is open, and the timer fires inside that
    // loop. Rejecting the dialogs lets exec return, so the test ends with a failure. If exec
    // returns at once, the timer is destroyed unfired.
    watchdog.setSingleShot(true);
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
    // NoPrinter can be expected only where no printer is installed, so other machines skip before
    // print is called.
    if (ReportPrinter::printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    EXPECT_EQ(ReportPrinter::print(report), ReportPrinter::Result::NoPrinter);
}

// Saving as PDF: ".pdf" is added before the overwrite question, so the question names the file
// that would be replaced; a file that may not be written, or a disk that fills up half way,
// leaves the old file as it was (and no temporary file beside it) and says why.
TEST_F(ReportPreviewTest, PdfIsSavedWholeOverTheNamedFileOrNotAtAll) {
    using norva::platform::ui::MessageResult;
    using norva::platform::ui::MessageType;
    using Result = PdfFileSaver::Result;
    // An empty error means that no error message is expected after the overwrite question.
    struct Case {
        const char* what;
        bool readOnly;
        long long limit; // largest file this process may write; 0 for none
        MessageResult replace;
        Result result;
        QString error; // part of the message that says why
    };
    const Case cases[] = {
        {"existing file kept", false, 0, MessageResult::No, Result::Cancelled, {}},
        {"existing file replaced", false, 0, MessageResult::Yes, Result::Saved, {}},
        {"read-only file", true, 0, MessageResult::Yes, Result::Failed,
         QStringLiteral("é somente leitura e não foi substituído")},
        {"full disk", false, 4096, MessageResult::Yes, Result::Failed,
         QStringLiteral("Não foi possível gravar o arquivo")},
    };
    const QString folder = tmp.file(QStringLiteral("pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = folder + QStringLiteral("/relatorio.pdf");
    PdfFileSaver::setChooser([&](QWidget*, const QString&) {
        return folder + QStringLiteral("/relatorio"); // typed without its extension
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The read-only case leaves a protected file behind, and some systems refuse to delete
        // one. On the first pass there is no file yet and both calls simply fail.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(target);
        {
            // The inner block closes the file, so its content is on disk before the save starts.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("relatório anterior");
        }
        if (c.readOnly)
            QFile::setPermissions(target, QFile::ReadOwner);
        norva::testsupport::ScriptedMessages messages;
        // The question is expected in every case, even for the read-only file, where the error
        // follows a Yes.
        messages.expect(
            MessageType::Confirmation,
            QStringLiteral("O arquivo \"relatorio.pdf\" já existe. Deseja substituí-lo?"),
            c.replace);
        if (!c.error.isEmpty())
            messages.expectContaining(MessageType::Error, c.error);
        Result result;
        {
            // The limit lives only for the save itself, so it does not affect the test's own file
            // handling.
            std::unique_ptr<norva::testsupport::FileSizeLimit> limit;
            if (c.limit)
                limit = std::make_unique<norva::testsupport::FileSizeLimit>(c.limit);
            result = PdfFileSaver::save(report, nullptr, QStringLiteral("Salvar"));
        }
        EXPECT_EQ(result, c.result);
        QFile saved(target);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray content = saved.readAll();
        // A PDF has its header at the start and its end marker at the end, so finding both shows
        // the file was not cut short. trimmed() drops the line break after the marker.
        if (c.result == Result::Saved)
            EXPECT_TRUE(content.startsWith("%PDF-") && content.trimmed().endsWith("%%EOF"));
        else
            EXPECT_EQ(content, QByteArray("relatório anterior"));
        // Hidden files are listed too, because a leftover temporary file may have a name starting
        // with a dot.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("relatorio.pdf")});
    }
    // The chooser is set for the whole class and refers to the local folder variable, so it must
    // not stay in place after this test.
    PdfFileSaver::setChooser({});
}

} // namespace
