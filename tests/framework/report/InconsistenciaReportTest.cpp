/*
 * Exports the accounting inconsistencies report to PDF on the engines the suite runs on and checks
 * the text read back from the file. The fixture sets up a session for company 1 and prepares the
 * query; rows go in before it is opened, and the report is built over it. Two tests drive the
 * report directly, while the last clicks the print button of the list form, with scripted answers
 * to its messages and a replaced file chooser.
 */
#include "tests/support/HostFixture.h"
#include "tests/support/PdfText.h"

#include "errors/TF_ProcessarContabilizacaoInconsistencia.h"
#include "framework/report/ImpressaoRelatorio.h"
#include "framework/report/RelatorioInconsistencia.h"
#include "host/core/ModuleLifecycle.h"
#include "platform/dataset/Query.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SpeedButton.h"
#include "tests/support/ScriptedMessages.h"

#include <QFile>
#include <QRegularExpression>

using namespace norva::framework;

namespace {

class InconsistenciaReportTest : public HostEngineTest {
protected:
    void SetUp() override {
        HostEngineTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call, so it is tested
        // again before host is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        module = std::make_unique<norva::host::ModuleLifecycle>();
        host->db->writeSessionRows(1, 1);
        host->db->setCompany(1);
        module->dbSync(host->db->handle());
        query.setDatabaseName(QStringLiteral("Data_Base"));
        // i.* carries the whole descricao_erro beside descricao, which is cut to 250 characters,
        // so one row has both the short and the full text.
        query.setSql({QStringLiteral("select i.*,"),
                      QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                      QStringLiteral("  from norva_fis.inconsistencia_contabilizacao i"),
                      QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")});
    }
    // The bound values follow the order of the placeholders. Company and date are fixed, so the
    // query's order rests on especie: CTE 102 comes before NFE 101 although it is added later. The
    // document derives from the key, 101 giving "NF 101".
    void add(int chave, const QString& especie, const QString& descricao) {
        host->db->exec(QStringLiteral("INSERT INTO NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                      "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
                                      "DESCRICAO_ERRO) VALUES (1, :d, :c, :e, :doc, :desc)"),
                       {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), chave, especie,
                        QStringLiteral("NF %1").arg(chave), descricao});
    }
    // Declared before the query, so it is destroyed after it.
    std::unique_ptr<norva::host::ModuleLifecycle> module;
    norva::platform::db::Query query;
};
NORVA_ON_EVERY_ENGINE(InconsistenciaReportTest);

TEST_P(InconsistenciaReportTest, PrintsHeaderTextsEveryRowAndTheWholeDescription) {
    // Twelve copies of 36 characters plus a 16-character end mark make 448, well past the 250 of
    // the short column.
    const QString longa = QStringLiteral("Conta contábil sem histórico padrão ").repeated(12) +
                          QStringLiteral("FIM-DA-DESCRICAO");
    ASSERT_GT(longa.size(), 250);
    add(101, QStringLiteral("NFE"), QStringLiteral("Centro de custo não informado"));
    add(102, QStringLiteral("CTE"), longa);
    query.open();
    RelatorioInconsistencia r(&query);
    // A fixed print time lets the Emissão text be compared to the second.
    r.setPrintedAt(QDateTime(QDate(2024, 3, 5), QTime(9, 15, 0)));
    // What the list's before-print handler does.
    r.beforePrint = [&r] {
        r.pplbEmpresa->setCaption(QStringLiteral("EMPRESA DEMONSTRAÇÃO LTDA"));
        r.pplbPeriodo->setCaption(QStringLiteral("05/03/2024 a 05/03/2024"));
    };
    const QString pdf = host->tmp.file(QStringLiteral("inconsistencias.pdf"));
    ASSERT_EQ(r.exportToPdf(pdf), 1);
    // When set, the variable names a folder that receives a copy to look at; QFile::copy does not
    // overwrite, so a sample already there stays.
    if (!qEnvironmentVariableIsEmpty("NORVA_REPORT_SAMPLES"))
        QFile::copy(pdf, qEnvironmentVariable("NORVA_REPORT_SAMPLES") + "/inconsistencias.pdf");
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Empresa: +EMPRESA DEMONSTRAÇÃO LTDA"))));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Período: +05/03/2024 a 05/03/2024"))));
    EXPECT_TRUE(text.contains(
        QRegularExpression(QStringLiteral("Empresa +Data +Chave +Espécie +Documento +Descrição"))));
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("1 +05/03/2024 +101 +NFE +NF 101 +Centro de custo não informado"))))
        << text.toStdString();
    // Past the 250 characters the grid shows, the printed description goes on to its end.
    EXPECT_TRUE(text.contains(QStringLiteral("FIM-DA-DESCRICAO")));
    // One per repeated phrase. A text cut at 250 characters would hold only 7, so 12 shows that
    // the middle is printed too, not just the end mark.
    EXPECT_EQ(text.count(QStringLiteral("histórico")), 12);
    EXPECT_TRUE(text.contains(QStringLiteral("Norva - Sistemas Corporativos - RB")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Emissão: +05/03/2024 09:15:00"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Pag.: +1"))));
}

// No rows are added and no beforePrint is set, so the export must also work on an empty query.
TEST_P(InconsistenciaReportTest, HeaderShowsDashesUntilFilled) {
    query.open();
    RelatorioInconsistencia r(&query);
    const QString pdf = host->tmp.file(QStringLiteral("vazio.pdf"));
    ASSERT_EQ(r.exportToPdf(pdf), 1);
    const QString text = pdfText(pdf);
    // The line break right after the dash makes it the whole value.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Empresa: +-\\n"))));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Período: +-\\n"))));
}

TEST_P(InconsistenciaReportTest, PrintButtonWithoutPrinterOffersThePdfWithTheListsHeader) {
    if (norva::platform::report::ReportPrinter::printerAvailable())
        GTEST_SKIP() << "this machine has a printer";
    using norva::platform::ui::MessageResult;
    using norva::platform::ui::MessageType;
    add(7, QStringLiteral("NFE"), QStringLiteral("Histórico não cadastrado"));
    const QString pdf = host->tmp.file(QStringLiteral("impresso.pdf"));
    QString proposed;
    // The chooser is static and this lambda refers to locals of the test, so it must be replaced
    // before they go away.
    ImpressaoRelatorio::setEscolhaArquivo([&](QWidget*, const QString& sugestao) {
        proposed = sugestao;
        return pdf.chopped(4); // the extension is added
    });
    auto* list =
        norva::platform::ui::createForm<norva::errors::TF_ProcessarContabilizacaoInconsistencia>();
    {
        norva::testsupport::ScriptedMessages script;
        script
            .expect(MessageType::Confirmation,
                    QStringLiteral("Nenhuma impressora está instalada neste computador.\n"
                                   "Deseja salvar o relatório em um arquivo PDF?"),
                    MessageResult::Yes)
            .expectContaining(MessageType::Information, QStringLiteral("impresso.pdf"));
        list->B_Imprime->click();
    }
    const QString text = pdfText(pdf);
    // Escaped because a company name may hold characters such as "." or "(" that mean something in
    // a pattern.
    EXPECT_TRUE(text.contains(QRegularExpression(
        QStringLiteral("Empresa: +%1").arg(QRegularExpression::escape(list->sEmpresaContabil)))))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Período: ") + list->sPeriodoContabil) ||
        text.contains(QRegularExpression(QStringLiteral("Período: +") + list->sPeriodoContabil)));
    EXPECT_TRUE(text.contains(QStringLiteral("Histórico não cadastrado")));
    {
        // Declining saves nothing.
        norva::testsupport::ScriptedMessages script;
        script.expectContaining(MessageType::Confirmation, QStringLiteral("Nenhuma impressora"),
                                MessageResult::No);
        // The accepted print above left this file; unless it is removed first, the check after the
        // click would find the old one.
        QFile::remove(pdf);
        list->B_Imprime->click();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // Drops the lambda while pdf and proposed still exist.
    ImpressaoRelatorio::setEscolhaArquivo({});
    EXPECT_EQ(proposed, QStringLiteral("Relação Inconsistências Contabilização.pdf"));
    norva::platform::ui::destroyForm(list);
}

} // namespace
