/*
 * Drives the export of a list screen from its button and from its menu action, then reads the
 * written files back to check their content. The fixture builds the screen and replaces the file
 * chooser with a lambda that records the dialog title and returns a target held in the fixture. A
 * test therefore sets that target before it triggers an export. The tests run once for each
 * database engine.
 */
#include "tests/support/ExportReadBack.h"
#include "tests/support/ListsFixture.h"

#include "framework/export/ExportFileDialog.h"
#include "framework/lists/TF_EntryGrid2.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/ui/Form.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QJsonArray>
#include <QVBoxLayout>

using namespace norva::framework;
using norva::platform::dbctrls::DBGridColumn;
using norva::platform::ui::MessageType;

namespace {

// A list screen as a derived one builds it: a grid of its own on a main query with a parameter.
class F_Clientes : public TF_EntryGrid2 {
public:
    F_Clientes() {
        setWindowTitle(QStringLiteral("Clientes"));
        Q_Cliente = new norva::platform::db::Query(this);
        Q_Cliente->setDatabaseName(QStringLiteral("Data_Base"));
        Q_Cliente->setSql({QStringLiteral("SELECT * FROM CLIENTE WHERE CIDADE = :cidade")});
        Q_Cliente->paramByName(QStringLiteral("cidade")).setAsString(QStringLiteral("Recife"));
        auto* ds = new norva::platform::dbctrls::DataSource(this);
        ds->setDataSet(Q_Cliente);
        DBGrid1 = new norva::platform::dbctrls::DBGrid(clientArea());
        DBGrid1->setDataSource(ds);
        DBGrid1->setColumns({DBGridColumn::of(QStringLiteral("CODIGO"), QStringLiteral("Código")),
                             DBGridColumn::of(QStringLiteral("NOME"), QStringLiteral("Nome")),
                             DBGridColumn::of(QStringLiteral("VALOR"), QStringLiteral("Valor")),
                             DBGridColumn::of(QStringLiteral("DATA"), QStringLiteral("Data"))});
        (new QVBoxLayout(clientArea()))->addWidget(DBGrid1);
        bindGrid(DBGrid1);
        Grid = DBGrid1;
    }
    void FormCreate(QObject* Sender) override {
        TF_EntryGrid2::FormCreate(Sender);
        // Assigned after the base handler, so nothing the base does there can replace this query.
        MainTable = Q_Cliente;
    }

    norva::platform::db::Query* Q_Cliente;
    norva::platform::dbctrls::DBGrid* DBGrid1;
};

class ListScreenExportTest : public ListsFixture {
protected:
    void SetUp() override {
        ListsFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before a form is built.
        if (IsSkipped() || HasFatalFailure())
            return;
        screen = norva::platform::ui::createForm<F_Clientes>();
        // The lambda reads the answer when the dialog would open, not now, so one chooser serves
        // both the CSV and the XLSX export.
        ExportFileDialog::setChooser([this](QWidget*, const QString& title) {
            titles << title;
            return std::optional<ExportTarget>(answer);
        });
    }
    void TearDown() override {
        if (!m_initialised)
            return;
        // The chooser captures this fixture, so it must be dropped before the fixture is
        // destroyed.
        ExportFileDialog::setChooser({});
        norva::platform::ui::destroyForm(screen);
        ListsFixture::TearDown();
    }

    norva::testsupport::ModalWatchdog watchdog;
    norva::testsupport::TempDir out;
    F_Clientes* screen = nullptr;
    ExportTarget answer;
    QStringList titles;
};
NORVA_ON_EVERY_ENGINE(ListScreenExportTest);

TEST_P(ListScreenExportTest, ButtonAndMenuExportTheListAsFilteredAndOrdered) {
    screen->show();
    screen->AplicaFiltro(QStringLiteral("VALOR > 1"));
    // Descending puts "d'Água Branca" ahead of "Matriz", which fits an order by character code:
    // 'd' is 0x64 and 'M' is 0x4D.
    for (int i = 0; i < 2; ++i) // ascending, then descending
        screen->OnCliqueTitulo(*screen->DBGrid1, screen->DBGrid1->findColumn("NOME"));

    answer = {out.file(QStringLiteral("clientes.csv")), ExportFormat::Csv};
    {
        norva::testsupport::ScriptedMessages messages;
        // The count covers data rows only; the titles line is not included.
        messages.expectContaining(MessageType::Information, QStringLiteral("2 linha(s)"));
        screen->B_Exporta->click();
    }
    EXPECT_EQ(readCsvFile(answer.path),
              (QList<QStringList>{{"Código", "Nome", "Valor", "Data"},
                                  {"3", "d'Água Branca", "7", "05/03/2024"},
                                  {"1", "Matriz", "10,5", "31/12/2023"}}));

    answer = {out.file(QStringLiteral("clientes.xlsx")), ExportFormat::Xlsx};
    {
        norva::testsupport::ScriptedMessages messages;
        messages.expectContaining(MessageType::Information, QStringLiteral("2 linha(s)"));
        screen->Exporta1->trigger();
    }
    const QJsonArray rows = readXlsx(answer.path).value("rows").toArray();
    // One titles row plus two data rows; fatal on mismatch because the checks below index into
    // them.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(1).toArray().at(1)["v"].toString(), QStringLiteral("d'Água Branca"));
    // XLSX keeps the value as a number, 10.5, where the CSV above holds the text "10,5".
    EXPECT_EQ(rows.at(2).toArray().at(2)["v"].toDouble(), 10.5);
    EXPECT_EQ(rows.at(2).toArray().at(3)["t"].toString(), "d");
    // One entry per export, so each asked for a file exactly once.
    EXPECT_EQ(titles, (QStringList{"Clientes", "Clientes"}));
}

TEST_P(ListScreenExportTest, AScreenWithoutAGridExportsNothing) {
    // DBGrid1 still exists on the form; only the Grid pointer is cleared, so the export has to
    // depend on that pointer.
    screen->Grid = nullptr;
    screen->show();
    norva::testsupport::ScriptedMessages nothing;
    screen->B_Exporta->click();
    // No title recorded means the chooser was never reached.
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_TRUE(folderContents(out.path()).isEmpty());
}

} // namespace
