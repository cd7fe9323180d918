/*
 * Drives the list's import command through its dialogs and checks both what they show and what
 * ends up in the table. The fixture puts its own choosers in place of the file dialogs, so a test
 * writes a file, sets its path in escolhido and then triggers the command. The command does not
 * return while a modal dialog is open, so the handlers for the mapping and the refused lines are
 * armed beforehand, and each clicks the button that lets the import go on or stop. Reading back a
 * corrected file or the list's own export goes through the base fixture's importa instead, which
 * uses the reader and importer without a dialog.
 */
#include "tests/delivery/ImportFixture.h"
#include "tests/support/ExportReadBack.h"
#include "tests/support/WhenModal.h"

#include "delivery/TF_Local_Entrega.h"
#include "framework/export/ExportCommand.h"
#include "framework/export/ExportFileDialog.h"
#include "framework/import/ImportFileDialog.h"
#include "framework/import/ImportProgressDialog.h"
#include "framework/report/ListingSource.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using namespace norva::framework;
using norva::delivery::TF_Local_Entrega;
using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

namespace {

// Keeps a picture of a dialog when NORVA_SCREENSHOTS names a folder.
void screenshot(QWidget* w, const char* name) {
    // Unset reads as empty, so an ordinary run writes no pictures. The result of save() is
    // ignored: a picture that cannot be written does not fail the test.
    const QString dir = qEnvironmentVariable("NORVA_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(QLatin1String(name)));
}

} // namespace

// The delivery-locations list on the seeded database, shown in this process.
class ImportScreenTest : public ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Created only after the base has initialised the application, set the user's rights and
        // adopted the database handle.
        screen = norva::platform::ui::createForm<TF_Local_Entrega>();
        // Both choosers read the members when they are called, not here, so a test may set
        // escolhido and exportar at any moment before the dialog would open.
        ImportFileDialog::setChooser(
            [this](QWidget*) { return std::optional<QString>(escolhido); });
        ExportFileDialog::setChooser(
            [this](QWidget*, const QString&) { return std::optional<ExportTarget>(exportar); });
    }
    void TearDown() override {
        // The base sets this flag once the application is initialised; without it no form or
        // chooser was set up, and there is nothing to undo.
        if (!m_initialised)
            return;
        // The choosers hold this fixture's address, so they must be gone before it is.
        ImportFileDialog::setChooser({});
        ExportFileDialog::setChooser({});
        // The form goes before the base releases the database handle and finalises the
        // application, since its queries and widgets depend on both.
        norva::platform::ui::destroyForm(screen);
        ImportFixture::TearDown();
    }
    // The description in the row where the list's query stands now, which shows where an import
    // left the user.
    QString atual() const {
        return screen->Q_Local_Entrega->fieldByName(QStringLiteral("DESCRICAO_LOCAL")).asString();
    }

    // Made in SetUp and given back through destroyForm in TearDown; tests must not delete it.
    TF_Local_Entrega* screen = nullptr;
    // Path handed to the import as if the user had picked it.
    QString escolhido;
    // Path and format handed to whatever asks where to export, here the list of refused lines.
    ExportTarget exportar;
};
NORVA_ON_EVERY_ENGINE(ImportScreenTest);

// "Importar...": the columns matched by title with a preview, the refused lines listed and saved,
// the good ones imported on the user's word, and the list shown on the first of them.
TEST_P(ImportScreenTest, ImportWithPreviewRefusedLinesAndTheGoodOnes) {
    screen->show();
    ASSERT_TRUE(screen->B_Importa->isVisible());
    // The second location has the postal code of the first but the city São Paulo, and is refused
    // over the state; the third shows that a city in lower case still matches. The last BOM escape
    // ends only because "L" is not a hexadecimal digit: a title starting with A to F would be
    // swallowed by it.
    escolhido = file(QStringLiteral("novos.csv"), "\xEF\xBB\xBFLocal;CEP;Cidade;Observação\r\n"
                                                  "Loja Centro;20040-020;Rio de Janeiro;x\r\n"
                                                  "Loja Errada;20040-020;São Paulo;y\r\n"
                                                  "Loja Sul;22290-240;rio de janeiro;z\r\n");
    exportar = {host->tmp.file(QStringLiteral("recusadas.csv")), ExportFormat::Csv};
    const int antes =
        host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA")).toInt();

    // Armed before the trigger below, which returns only when the dialogs have closed.
    norva::testsupport::WhenModal mapeamento(
        [](QWidget* d) {
            auto* preview = d->findChild<QTableWidget*>(QStringLiteral("Preview"));
            EXPECT_EQ(preview->rowCount(), 3);
            // The file's columns start at table column 1, so row 1, column 1 is the "Local" of the
            // second location.
            EXPECT_EQ(preview->item(1, 1)->text(), QStringLiteral("Loja Errada"));
            EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("Coluna_CIDADE"))->currentText(),
                      QStringLiteral("Cidade"));
            EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("Coluna_MENSAGEM"))->currentIndex(),
                      0); // "Observação" matches nothing
            screenshot(d, "import_preview.png");
            d->findChild<QAbstractButton*>(QStringLiteral("B_OK"))->click();
        },
        QStringLiteral("ImportMapping"));
    norva::testsupport::WhenModal recusadas(
        [](QWidget* d) {
            auto* tabela = d->findChild<QTableWidget*>(QStringLiteral("Recusas"));
            EXPECT_EQ(tabela->rowCount(), 1);
            EXPECT_EQ(tabela->item(0, 0)->text(), QStringLiteral("3"));
            EXPECT_TRUE(tabela->item(0, 2)->text().startsWith(QLatin1String("UF da Cidade [SP]")));
            screenshot(d, "import_refused.png");
            // The refused lines are saved while their dialog is still open, then the good ones are
            // imported.
            d->findChild<QAbstractButton*>(QStringLiteral("B_ExportaRecusas"))->click();
            d->findChild<QAbstractButton*>(QStringLiteral("B_ImportaBoas"))->click();
        },
        QStringLiteral("ImportRefusals"));
    {
        norva::testsupport::ScriptedMessages messages;
        // Three lines less the refused one.
        messages.expect(MessageType::Information,
                        QStringLiteral("2 local(is) de entrega importado(s)."));
        screen->Importa1->trigger();
    }
    // The checks inside a handler count for nothing if its dialog never opened, so both must have
    // run.
    EXPECT_TRUE(mapeamento.ran());
    EXPECT_TRUE(recusadas.ran());
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA")).toInt(),
              antes + 2);
    EXPECT_EQ(atual(), QStringLiteral("Loja Centro"));
    screenshot(screen, "import_list.png");
    // The refused line saved whole, under the file's own titles, after its line and reasons...
    const QList<QStringList> lista = readCsvFile(exportar.path);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.at(0),
              (QStringList{"Linha", "Campo", "Motivo", "Local", "CEP", "Cidade", "Observação"}));
    // Line, field and reason, then the file's four columns. Fatal on a mismatch, because the
    // indexes below rely on it.
    ASSERT_EQ(lista.at(1).size(), 7);
    EXPECT_EQ(lista.at(1).at(0), QStringLiteral("3"));
    EXPECT_TRUE(lista.at(1).at(2).startsWith(QLatin1String("UF da Cidade [SP]")));
    EXPECT_EQ(lista.at(1).mid(3), (QStringList{"Loja Errada", "20040-020", "São Paulo", "y"}));
    // ... so that, corrected, it goes in as it is: the line and reason columns match no field.
    QFile corrigido(exportar.path);
    ASSERT_TRUE(corrigido.open(QIODevice::ReadOnly));
    QByteArray bytes = corrigido.readAll();
    corrigido.close();
    // Works on the raw UTF-8 bytes and replaces every occurrence; one in the reason would do no
    // harm, as that column is not imported.
    bytes.replace("São Paulo", "Rio de Janeiro");
    const Corrida c = importa(file(QStringLiteral("corrigido.csv"), bytes));
    EXPECT_TRUE(c.verificacao.recusas.isEmpty())
        << recusas(c.verificacao.recusas).join('\n').toStdString();
    EXPECT_EQ(c.resultado.importadas, 1);
    // Two from the screen and one from the corrected file.
    EXPECT_EQ(host->scalar(QStringLiteral("SELECT COUNT(*) FROM NORVA_MAT.LOCAL_ENTREGA")).toInt(),
              antes + 3);
}

// The keyboard: every button of the import's dialogs has its own mnemonic, and Tab leaves the
// table of refused lines for the buttons.
TEST_P(ImportScreenTest, EveryButtonHasAMnemonicAndTabLeavesTheRefusedLines) {
    screen->show();
    // The four-digit postal code gets the second location refused, which brings up the dialog of
    // refused lines.
    escolhido = file(QStringLiteral("teclado.csv"),
                     "Local;CEP;Cidade\r\nLoja Boa;20040-020;Rio de Janeiro\r\n"
                     "Loja Ruim;2004;Rio de Janeiro\r\n");
    // Checks that each visible button has a mnemonic no other one uses, and returns how many there
    // were. Callers compare that count, as a dialog without buttons would otherwise pass.
    const auto mnemonicos = [](QWidget* d) {
        QStringList vistos;
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
            if (!b->isVisible())
                continue;
            const QKeySequence m = QKeySequence::mnemonic(b->text());
            EXPECT_FALSE(m.isEmpty())
                << d->objectName().toStdString() << ": " << b->text().toStdString();
            EXPECT_FALSE(vistos.contains(m.toString())) << b->text().toStdString();
            vistos << m.toString();
        }
        return vistos.size();
    };
    norva::testsupport::WhenModal mapeamento(
        [&](QWidget* d) {
            EXPECT_EQ(mnemonicos(d), 2);
            d->findChild<QAbstractButton*>(QStringLiteral("B_OK"))->click();
        },
        QStringLiteral("ImportMapping"));
    norva::testsupport::WhenModal recusadas(
        [&](QWidget* d) {
            EXPECT_EQ(mnemonicos(d), 3);
            auto* tabela = d->findChild<QTableWidget*>(QStringLiteral("Recusas"));
            tabela->setFocus();
            // By default a QTableWidget keeps Tab for moving between its cells, which would hold a
            // keyboard user inside the table.
            QTest::keyClick(tabela, Qt::Key_Tab);
            EXPECT_NE(d->focusWidget(), tabela);
            d->findChild<QAbstractButton*>(QStringLiteral("B_Cancela"))->click();
        },
        QStringLiteral("ImportRefusals"));
    screen->B_Importa->click();
    EXPECT_TRUE(mapeamento.ran());
    EXPECT_TRUE(recusadas.ran());

    ImportProgressDialog progresso(screen, QStringLiteral("Conferindo..."));
    // Must be shown first: the check skips buttons that are not visible.
    progresso.show();
    EXPECT_EQ(mnemonicos(&progresso), 1);
}

// A spreadsheet of long cells: the preview shows each cut, and says what kind of file it read.
TEST_P(ImportScreenTest, ThePreviewCutsLongCellsAndSaysWhatItRead) {
    screen->show();
    // The byte E3 followed by "o" is not valid UTF-8 but is "ã" in Windows-1252, which the format
    // label and the preview must both reflect.
    escolhido = file(QStringLiteral("longo.csv"),
                     "Nome;Mensagem\r\nLoja S\xE3o Jo\xE3o;" + QByteArray(40000, 'm') + "\r\n");
    norva::testsupport::WhenModal mapeamento(
        [](QWidget* d) {
            EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Formato"))->text(),
                      QStringLiteral("Formato: CSV em Windows-1252, valores separados por \";\""));
            auto* preview = d->findChild<QTableWidget*>(QStringLiteral("Preview"));
            EXPECT_EQ(preview->item(0, 1)->text(), QStringLiteral("Loja São João"));
            // At most 201 of the cell's 40000 characters may reach the preview.
            EXPECT_LE(preview->item(0, 2)->text().size(), 201);
            d->findChild<QAbstractButton*>(QStringLiteral("B_Cancela"))->click();
        },
        QStringLiteral("ImportMapping"));
    screen->B_Importa->click();
    EXPECT_TRUE(mapeamento.ran());
}

// A file without the description's column cannot go on until one is chosen; cancelling the
// mapping imports nothing.
TEST_P(ImportScreenTest, AMissingRequiredColumnIsAskedFor) {
    screen->show();
    escolhido = file(QStringLiteral("sem_local.csv"), "Endereço;CEP\r\nRua A;01001-000\r\n");
    // The contents and not just a count, so a changed row would show as well as an added one.
    const QString antes = locais();
    norva::testsupport::WhenModal mapeamento(
        [](QWidget* d) {
            {
                norva::testsupport::ScriptedMessages messages;
                messages.expect(MessageType::Warning,
                                QStringLiteral("Escolha a coluna do campo \"Local\": ele é "
                                               "obrigatório."));
                d->findChild<QAbstractButton*>(QStringLiteral("B_OK"))->click();
            }
            // The refused OK must leave the mapping open. The cancel that follows is what lets the
            // click on B_Importa return.
            EXPECT_TRUE(d->isVisible());
            d->findChild<QAbstractButton*>(QStringLiteral("B_Cancela"))->click();
        },
        QStringLiteral("ImportMapping"));
    screen->B_Importa->click();
    EXPECT_TRUE(mapeamento.ran());
    EXPECT_EQ(locais(), antes);
}

TEST_P(ImportScreenTest, ImportNeedsTheInsertRight) {
    // The fixture passes false for this first flag; true takes the right away. It changes after
    // the form was created but before it is shown, so the test relies on the buttons being settled
    // from then on.
    host->db->setUserRights(QStringLiteral("TESTE"), true, false, false);
    screen->show();
    EXPECT_FALSE(screen->B_Importa->isEnabled());
    EXPECT_FALSE(screen->Importa1->isEnabled());
}

// The list exported to either format and read back in: every location comes back with its city
// (by name, as the list shows it), postal code and default flag.
TEST_P(ImportScreenTest, OurOwnExportReadBackInBothFormats) {
    screen->show();
    // Sorted by description, so the comparison does not depend on the keys the imported rows
    // receive. The default flag is left out here and checked through padrao().
    const QString originais = host->rows(QStringLiteral(
        "SELECT DESCRICAO_LOCAL, CODIGO_CIDADE, CEP FROM NORVA_MAT.LOCAL_ENTREGA ORDER BY 1"));
    for (const ExportFormat formato : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        SCOPED_TRACE(int(formato));
        const ExportTarget alvo{
            host->tmp.file(formato == ExportFormat::Csv ? "lista.csv" : "lista.xlsx"), formato};
        {
            norva::testsupport::ScriptedMessages messages;
            messages.expectContaining(MessageType::Information, QStringLiteral("linha(s)"));
            ASSERT_TRUE(ExportCommand::run(screen, ListingSource::fromGrid(*screen->DBGrid1),
                                           screen->windowTitle(), alvo));
        }
        // With the table emptied, each row compared below must have come from the file, and no
        // earlier default is left for the check to report.
        ASSERT_TRUE(host->exec(QStringLiteral("DELETE FROM NORVA_MAT.LOCAL_ENTREGA")));
        const Corrida c = importa(alvo.path);
        EXPECT_TRUE(c.verificacao.recusas.isEmpty())
            << recusas(c.verificacao.recusas).join('\n').toStdString();
        EXPECT_FALSE(c.verificacao.outroDefault);
        // The list shows the city's name, so equal codes mean the import found the same city
        // again.
        EXPECT_EQ(host->rows(QStringLiteral("SELECT DESCRICAO_LOCAL, CODIGO_CIDADE, CEP FROM "
                                            "NORVA_MAT.LOCAL_ENTREGA ORDER BY 1")),
                  originais);
        EXPECT_EQ(padrao(), QStringLiteral("Matriz São Paulo - Expedição"));
        // The query still holds the rows read before the delete; reopened, it gives the next
        // format the imported rows to export.
        screen->Q_Local_Entrega->close();
        screen->Q_Local_Entrega->open();
    }
}
