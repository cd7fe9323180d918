/*
 * Exports a grid's listing to CSV and XLSX and reads the result back, on each engine from
 * testEngines(). The fixture fills a table, opens a filtered and ordered query on it and describes
 * the grid through list(). Most tests pass that description to ExportCommand::run, which reports
 * through message boxes; the test of stopped and failing exports uses ListExporter directly to see
 * its result or exception. Failure tests also compare the target folder's contents, so that a
 * partial or temporary file would be noticed. File dialogs are replaced by a chooser function,
 * avoided by passing a target, or driven by a modal callback.
 */
#include "tests/support/EngineDatabase.h"
#include "tests/support/ExportReadBack.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ReportDb.h"

#include "framework/export/ExportCommand.h"
#include "framework/export/ExportFileDialog.h"
#include "framework/export/ListExporter.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/report/ListingSource.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/sql/SqlError.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenModal.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QPushButton>

using namespace norva::framework;
using norva::platform::ui::MessageResult;
using norva::platform::ui::MessageType;

namespace {

// Must stay well above what the grid fetches at first; SetUp() asserts this. The expected third
// row, "Local de entrega 3000" with 4500, is also derived from it.
constexpr int kRows = 3000;

// The hidden CODIGO column, then the others in an order of the grid's own.
const QStringList kTitles{QStringLiteral("Valor (R$)"), QStringLiteral("Nome"),
                          QStringLiteral("Cidade"), QStringLiteral("CEP"), QStringLiteral("Data")};

// Rows that a spreadsheet reads wrongly when they are written carelessly.
struct Special {
    int codigo;
    const char* nome;
    const char* cidade;
    const char* cep;
    double valor;
    const char* data;
};
// Both amounts are above 4500, the highest generated one, so the descending order puts these rows
// first. The first name holds a semicolon, quotes and a line break, which CSV must quote; the
// second begins like a formula. 1899-12-31 lies before the dates that an Excel workbook can hold.
const Special kSpecial[] = {
    {90001, "d'Água; \"Norte\"\nBloco 2", "São Paulo", "01310100", 9000.25, "2023-12-31 14:30:00"},
    {90002, "=HYPERLINK(\"http://exemplo\")", "Cidade 1", "20040002", 8999.5, "1899-12-31"},
};

// Keeps a picture of a window where NORVA_EXPORT_SAMPLES points, to look at.
void keepShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NORVA_EXPORT_SAMPLES");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QElapsedTimer settle; // a folder's files are listed after the dialog shows
    settle.start();
    // Events are processed while waiting, because a plain sleep would also stop the dialog from
    // filling its list.
    while (settle.elapsed() < 500)
        QApplication::processEvents();
    w->grab().save(QDir(dir).filePath(name));
}

// Clicks "Cancelar" on the progress dialog as soon as it shows.
class CancelOnShow : public QObject {
public:
    // The dialog is created inside the export call, where the test cannot reach it. A filter on
    // the application sees the events of its objects, including a dialog that does not exist yet.
    CancelOnShow() { qApp->installEventFilter(this); }
    ~CancelOnShow() override { qApp->removeEventFilter(this); }
    // Keeps the click to a single one, and tells the test that the dialog really appeared.
    bool clicked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The dialog is recognised by its object name, so renaming it in the exporter would leave
        // this filter without effect and the clicked check would fail.
        if (event->type() == QEvent::Show && !clicked &&
            watched->objectName() == QLatin1String("ExportProgress")) {
            if (auto* b = watched->findChild<QPushButton*>()) {
                keepShot(static_cast<QWidget*>(watched), QStringLiteral("progress.png"));
                clicked = true;
                b->click();
            }
        }
        // The event is watched, not consumed, so the dialog still handles its own show.
        return false;
    }
};

// A list as a list screen shows it: a grid over a filtered, ordered query with a parameter, on a
// table with more rows than the grid reads at first.
class ExportTest : public ::testing::TestWithParam<norva::testsupport::TestEngine> {
protected:
    void SetUp() override {
        NORVA_REQUIRE_ENGINE(GetParam());
        engine = std::make_unique<norva::testsupport::EngineDatabase>(GetParam(),
                                                                      &HostFixture::demoHost());
        dbHolder = std::make_unique<ReportDb>(*engine, kRows);
        ReportDb& db = *dbHolder;
        db.exec(db.ddl(QStringLiteral("ALTER TABLE LOCAL ADD COLUMN CEP VARCHAR2(9)")));
        // The two dialects give the same text, the code padded to eight digits: 3000 becomes
        // "00003000", which the mask later shows as "00003-000".
        db.exec(db.sqlite() ? QStringLiteral("UPDATE LOCAL SET CEP = printf('%08d', CODIGO)")
                            : QStringLiteral("UPDATE LOCAL SET CEP = lpad(CODIGO::TEXT, 8, '0')"));
        // These rows are inserted after the UPDATE above, which would otherwise replace their
        // postal codes with padded row codes.
        for (const Special& s : kSpecial) {
            QSqlQuery q(db.connection());
            q.prepare(QStringLiteral("INSERT INTO LOCAL (CODIGO, NOME, CIDADE, CEP, VALOR, DATA) "
                                     "VALUES (?, ?, ?, ?, ?, ?)"));
            // Bound values carry the quotes and the line break unchanged, with no escaping in the
            // statement. Their order must follow the column list above.
            for (const QVariant& v :
                 {QVariant(s.codigo), QVariant(QString::fromUtf8(s.nome)),
                  QVariant(QString::fromUtf8(s.cidade)), QVariant(QString::fromUtf8(s.cep)),
                  QVariant(s.valor), QVariant(QString::fromUtf8(s.data))})
                q.addBindValue(v);
            ASSERT_TRUE(q.exec());
        }
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT * FROM (SELECT CODIGO, NOME, CIDADE, CEP, VALOR, "
                                     "DATA FROM LOCAL)"),
                      QStringLiteral("/* Clausula WHERE */ WHERE CIDADE <> :EXCLUIDA"),
                      QStringLiteral("/* Clausula ORDER BY */ ORDER BY VALOR DESC")});
        // The parameter gets its value before the query is opened. It removes the rows of one
        // city, which the expected count below has to leave out.
        query.paramByName(QStringLiteral("EXCLUIDA")).setAsString(QStringLiteral("Cidade 3"));
        source.setDataSet(&query);
        grid.setDataSource(&source);
        using norva::platform::dbctrls::DBGridColumn;
        DBGridColumn codigo = DBGridColumn::of(QStringLiteral("CODIGO"), QStringLiteral("Código"));
        codigo.visible = false;
        // The order differs on purpose from the query's, where VALOR comes after CEP. An export
        // that followed the query instead of the grid would put the values under the wrong titles.
        grid.setColumns({codigo, DBGridColumn::of(QStringLiteral("VALOR"), kTitles.at(0), 90),
                         DBGridColumn::of(QStringLiteral("NOME"), kTitles.at(1), 250),
                         DBGridColumn::of(QStringLiteral("CIDADE"), kTitles.at(2)),
                         DBGridColumn::of(QStringLiteral("CEP"), kTitles.at(3)),
                         DBGridColumn::of(QStringLiteral("DATA"), kTitles.at(4))});
        grid.resize(700, 400);
        grid.show();
        query.open();
        // Stored without its hyphen, shown with it: the export writes what the grid shows.
        query.fieldByName(QStringLiteral("CEP")).setEditMask(QStringLiteral("00000\\-000;0;_"));
        // Lets the grid finish its pending first read, so the fetched count checked below is the
        // settled one.
        QApplication::processEvents();
        expectedRows = int(std::size(kSpecial));
        // The generated city number is the code modulo 7, and city 3 is filtered out. Of 3000
        // codes, 429 leave a remainder of 3 (3, 10, up to 2999), so 2571 remain; with the two
        // special rows that makes 2573.
        for (int x = 1; x <= kRows; ++x)
            expectedRows += x % 7 != 3;
        // If the grid had read everything already, the tests could not tell whether the export
        // fetches the remaining rows itself.
        ASSERT_LT(query.fetchedRowCount(), expectedRows) << "the grid should not have read all";
    }
    // Built anew on each call, so it reflects the grid and query as they are then; the tests that
    // close or replace the query depend on that.
    ListingSource list() const { return ListingSource::fromGrid(grid); }

    // Declared before dbHolder, which is built on it, so that it is destroyed after it.
    std::unique_ptr<norva::testsupport::EngineDatabase> engine;
    std::unique_ptr<ReportDb> dbHolder; // before the query, which it outlives
    norva::testsupport::TempDir out;
    norva::platform::db::Query query;
    norva::platform::dbctrls::DataSource source;
    norva::platform::dbctrls::DBGrid grid;
    int expectedRows = 0;
};
INSTANTIATE_TEST_SUITE_P(Engines, ExportTest,
                         ::testing::ValuesIn(norva::testsupport::testEngines()),
                         norva::testsupport::engineName);

TEST_P(ExportTest, CsvHoldsEveryRowOfTheFilteredOrderedListAsBrazilianSpreadsheetsReadIt) {
    const QString path = out.file(QStringLiteral("locais.csv"));
    // Without a target argument the command asks for one. The chooser answers in place of the
    // dialog and checks that the listing's title is what gets suggested.
    ExportFileDialog::setChooser([&](QWidget*, const QString& suggested) {
        EXPECT_EQ(suggested, QStringLiteral("Locais de Entrega"));
        return std::optional<ExportTarget>(ExportTarget{path, ExportFormat::Csv});
    });
    norva::testsupport::ModalWatchdog watchdog;
    norva::testsupport::ScriptedMessages messages;
    // The count is written the Brazilian way, with a point between thousands, so 2573 is expected
    // as "2.573".
    messages.expect(
        MessageType::Information,
        QStringLiteral("%1 linha(s) exportada(s) para \"%2\".")
            .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(expectedRows), path));
    EXPECT_TRUE(ExportCommand::run(&grid, list(), QStringLiteral("Locais de Entrega")));
    // The chooser captured this test's local path by reference, so it must not stay installed
    // after the test ends.
    ExportFileDialog::setChooser({});

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no UTF-8 byte-order mark";
    // Skips the three bytes of the byte-order mark, which would otherwise become part of the first
    // title.
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
    // One more than the data rows, for the line of titles.
    ASSERT_EQ(rows.size(), expectedRows + 1);
    EXPECT_EQ(rows.at(0), kTitles) << "visible columns in the grid's order, with their titles";
    // Ordered as shown, the excluded city filtered out.
    EXPECT_EQ(rows.at(1), (QStringList{"9000,25", "d'Água; \"Norte\"\nBloco 2", "São Paulo",
                                       "01310-100", "31/12/2023 14:30:00"}));
    // The name gets a leading apostrophe so that a spreadsheet takes it as text and does not
    // evaluate it. The date was stored without a time and is written without one.
    EXPECT_EQ(rows.at(2), (QStringList{"8999,5", "'=HYPERLINK(\"http://exemplo\")", "Cidade 1",
                                       "20040-002", "31/12/1899"}));
    // The highest generated row that passes the filter: code 3000 has the amount 3000 × 1.5 = 4500
    // and the city 3000 modulo 7 = 4.
    EXPECT_EQ(rows.at(3), (QStringList{"4500", "Local de entrega 3000", "Cidade 4", "00003-000",
                                       "05/03/2024"}));
    // Code 1 has the lowest amount, 1 × 1.5, so it closes the descending list. Reaching it shows
    // that the export went on to the end of the query.
    EXPECT_EQ(rows.last().at(0), QStringLiteral("1,5"));
    // Starts after the titles; index 2 is the city in the grid's order.
    for (const QStringList& r : rows.mid(1))
        ASSERT_NE(r.at(2), QStringLiteral("Cidade 3"));
    // The raw text: separators, quotes doubled, lines ending in CR LF.
    EXPECT_TRUE(bytes.contains("Valor (R$);Nome;Cidade;CEP;Data\r\n"));
    // The line break inside the quoted name stays a bare LF, unlike the CR LF that ends a record.
    // The hex escapes are the UTF-8 bytes of the accented letters.
    EXPECT_TRUE(bytes.contains(
        "9000,25;\"d'\xC3\x81gua; \"\"Norte\"\"\nBloco 2\";S\xC3\xA3o Paulo;01310-100;"));
    // The folder holds the finished file and nothing else, so no temporary file was left behind.
    EXPECT_TRUE(folderContents(out.path()) == QStringList{QStringLiteral("locais.csv")});
}

TEST_P(ExportTest, XlsxReadBackHasNumbersDatesAndTitles) {
    const QString path = out.file(QStringLiteral("locais.xlsx"));
    norva::testsupport::ScriptedMessages messages;
    messages.expectContaining(MessageType::Information, QStringLiteral("linha(s) exportada(s)"));
    // Passing the target skips the question for a file, so no chooser is needed here.
    ASSERT_TRUE(ExportCommand::run(&grid, list(), QStringLiteral("Locais: Entrega [Teste]"),
                                   ExportTarget{path, ExportFormat::Xlsx}));
    EXPECT_TRUE(folderContents(out.path()) == QStringList{QStringLiteral("locais.xlsx")});

    const QJsonObject book = readXlsx(path);
    // A sheet name may not contain a colon or square brackets. They are dropped, which turns
    // "Locais: Entrega [Teste]" into "Locais Entrega Teste".
    EXPECT_EQ(book.value("sheets").toArray(), QJsonArray{QStringLiteral("Locais Entrega Teste")});
    const QJsonArray rows = book.value("rows").toArray();
    ASSERT_EQ(rows.size(), expectedRows + 1);
    const QJsonArray titles = rows.at(0).toArray();
    ASSERT_EQ(titles.size(), kTitles.size());
    for (int c = 0; c < kTitles.size(); ++c) {
        EXPECT_EQ(titles.at(c)["v"].toString(), kTitles.at(c));
        EXPECT_TRUE(titles.at(c)["b"].toBool()) << "titles in bold";
    }
    const QJsonArray first = rows.at(1).toArray();
    // The amount must be a real number cell, so that it can be summed, and not the text "9000,25"
    // that the CSV carries.
    EXPECT_EQ(first.at(0)["t"].toString(), "n");
    EXPECT_EQ(first.at(0)["v"].toDouble(), 9000.25);
    // The text is stored exactly as in the table. A workbook cell has its own type, so neither the
    // quoting nor the apostrophe of the CSV is needed.
    EXPECT_EQ(first.at(1)["v"].toString(), QString::fromUtf8(kSpecial[0].nome));
    EXPECT_EQ(first.at(2)["v"].toString(), QStringLiteral("São Paulo"));
    EXPECT_EQ(first.at(3)["v"].toString(), QStringLiteral("01310-100"));
    EXPECT_EQ(first.at(4)["t"].toString(), "d");
    EXPECT_EQ(first.at(4)["v"].toString(), QStringLiteral("2023-12-31T14:30:00"));
    // The format depends on the value: this row has a time of day and shows it, while the third
    // row below falls on midnight and gets the date alone.
    EXPECT_EQ(first.at(4)["f"].toString(), QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    // Text is never a formula in a workbook, and a date Excel cannot hold stays readable.
    const QJsonArray second = rows.at(2).toArray();
    EXPECT_EQ(second.at(1)["t"].toString(), "s");
    EXPECT_EQ(second.at(1)["v"].toString(), QString::fromUtf8(kSpecial[1].nome));
    EXPECT_EQ(second.at(4)["v"].toString(), QStringLiteral("31/12/1899"));
    const QJsonArray third = rows.at(3).toArray();
    EXPECT_EQ(third.at(0)["v"].toDouble(), 4500.0);
    EXPECT_EQ(third.at(4)["t"].toString(), "d");
    EXPECT_EQ(third.at(4)["v"].toString(), QStringLiteral("2024-03-05T00:00:00"));
    EXPECT_EQ(third.at(4)["f"].toString(), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(rows.last().toArray().at(0)["v"].toDouble(), 1.5);
}

TEST_P(ExportTest, StoppedOrFailedExportLeavesNoFileAndKeepsTheOldOne) {
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        SCOPED_TRACE(exportFormatSuffix(format).toStdString());
        const QString path = out.file(QStringLiteral("antigo.") + exportFormatSuffix(format));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("conteúdo anterior");
        }
        ListExporter stopped(list(), QStringLiteral("Locais"));
        int reports = 0;
        // The callback returns true at the first report, as 1 < 2, and false at the second, which
        // asks the exporter to stop.
        stopped.setProgress([&](qint64) { return ++reports < 2; }, 100);
        // A stop requested by the caller is not an error: it gives an empty result and throws
        // nothing.
        EXPECT_EQ(stopped.run({path, format}), std::nullopt);
        // Still 2 after the run, so the exporter did not report again once it had been told to
        // stop.
        EXPECT_EQ(reports, 2);

        // A statement that fails half way through the rows.
        query.close();
        // A failure of each engine's own: SQLite's integer overflow, PostgreSQL's square root.
        query.setSql({QStringLiteral("SELECT CODIGO, NOME, CASE WHEN CODIGO = 2500 THEN %1 END AS "
                                     "VALOR, CIDADE, CEP, DATA FROM LOCAL")
                          .arg(dbHolder->sqlite()
                                   ? QStringLiteral("abs(CODIGO - 2501 - 9223372036854775807)")
                                   : QStringLiteral("sqrt(CODIGO - 2501)"))});
        // The failing expression is evaluated for code 2500 only, where 2500 - 2501 gives -1.
        // SQLite then takes abs() of the smallest 64-bit integer, which has no positive
        // counterpart, and PostgreSQL takes the square root of -1. Rows read before that one come
        // through normally.
        query.open();
        ListExporter failing(list(), QStringLiteral("Locais"));
        // ListExporter lets the database error through to its caller, in contrast to
        // ExportCommand, whose failures the tests below see as messages.
        EXPECT_THROW(failing.run({path, format}), norva::platform::db::SqlError);

        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("conteúdo anterior"));
        // Besides the old content, this makes sure that the interrupted runs left no second file
        // in the folder.
        EXPECT_EQ(folderContents(out.path()), QStringList{QFileInfo(path).fileName()});
        // The next format uses another suffix, so this file has to go or the folder check would
        // find two.
        QFile::remove(path);
    }
}

// A target that may not be written is refused before anything is written; a disk that fills up
// half way fails the export. Either way the old file stays as it was, nothing is left beside it,
// and the message says why.
TEST_P(ExportTest, ReadOnlyTargetOrFullDiskKeepsTheOldFileAndSaysWhy) {
    struct Case {
        const char* what;
        bool readOnly;
        long long limit; // largest file this process may write; 0 for none
        QString error;
    };
    // 1024 bytes are far too few for more than 2500 rows in either format, so writing starts and
    // then fails.
    const Case cases[] = {
        {"read-only file", true, 0, QStringLiteral("é somente leitura e não foi substituído")},
        {"full disk", false, 1024, QStringLiteral("Não foi possível gravar o arquivo")},
    };
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << exportFormatSuffix(format).toStdString() << ", " << c.what);
            const QString path = out.file(QStringLiteral("antigo.") + exportFormatSuffix(format));
            {
                QFile old(path);
                ASSERT_TRUE(old.open(QIODevice::WriteOnly));
                old.write("conteúdo anterior");
            }
            if (c.readOnly)
                QFile::setPermissions(path, QFile::ReadOwner);
            norva::testsupport::ScriptedMessages messages;
            messages.expectContaining(MessageType::Error, c.error);
            {
                // The limit applies to the whole process, so it is kept to the export call and
                // ends with the block, before the old file is read back.
                std::unique_ptr<norva::testsupport::FileSizeLimit> limit;
                if (c.limit)
                    limit = std::make_unique<norva::testsupport::FileSizeLimit>(c.limit);
                // The command turns the failure into the expected message and returns false;
                // nothing is thrown at the caller.
                EXPECT_FALSE(ExportCommand::run(&grid, list(), QStringLiteral("Locais"),
                                                ExportTarget{path, format}));
            }
            QFile kept(path);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("conteúdo anterior"));
            EXPECT_EQ(folderContents(out.path()), QStringList{QFileInfo(path).fileName()});
            // Write permission is given back first because some platforms refuse to delete a
            // read-only file. The next case also has to create a file under the same name.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(path);
        }
    }
}

TEST_P(ExportTest, CancelOnTheProgressDialogLeavesNoFile) {
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        norva::testsupport::ModalWatchdog watchdog;
        // No message is expected: a user who cancels already knows that nothing was exported.
        norva::testsupport::ScriptedMessages silent;
        // Has to exist before run() is called, since the dialog appears and disappears within that
        // call.
        CancelOnShow cancel;
        EXPECT_FALSE(ExportCommand::run(
            &grid, list(), QStringLiteral("Locais"),
            ExportTarget{out.file(QStringLiteral("x.") + exportFormatSuffix(format)), format}));
        // Guards the checks around it: had the dialog never appeared, they would say nothing about
        // cancelling.
        EXPECT_TRUE(cancel.clicked);
        EXPECT_TRUE(folderContents(out.path()).isEmpty());
        // A null cursor means that no wait cursor is left over after the cancel.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_P(ExportTest, FolderThatTakesNoFileGivesAClearMessageAndNoFile) {
    // A path under a plain file: refused whoever runs the test, even the superuser.
    QFile plain(out.file(QStringLiteral("arquivo")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        // "arquivo" is a plain file, so the system cannot create anything below it, whatever the
        // user's permissions are.
        const QString path =
            out.file(QStringLiteral("arquivo/lista.") + exportFormatSuffix(format));
        norva::testsupport::ScriptedMessages messages;
        // The message names the file and its folder separately, so the expected text is put
        // together from the same two parts.
        messages.expectContaining(MessageType::Error,
                                  QStringLiteral("Não foi possível criar o arquivo \"lista.%1\" "
                                                 "na pasta \"%2\". Verifique se a pasta existe")
                                      .arg(exportFormatSuffix(format), out.file("arquivo")));
        EXPECT_FALSE(ExportCommand::run(&grid, list(), QStringLiteral("Locais"),
                                        ExportTarget{path, format}));
        EXPECT_EQ(folderContents(out.path()), QStringList{QStringLiteral("arquivo")});
    }
}

TEST_P(ExportTest, ClosedListOrNoVisibleColumnIsSaidBeforeAskingForAFile) {
    // Reaching the chooser is itself the failure here, because both problems have to be reported
    // before the user is asked where to save.
    ExportFileDialog::setChooser([](QWidget*, const QString&) -> std::optional<ExportTarget> {
        ADD_FAILURE() << "asked for a file";
        return std::nullopt;
    });
    norva::testsupport::ScriptedMessages messages;
    // The two expectations stand in the order of the two runs below: no visible column first,
    // closed list second.
    messages.expect(MessageType::Error,
                    QStringLiteral("A lista não mostra nenhuma coluna para exportar."));
    messages.expect(MessageType::Error,
                    QStringLiteral("A lista não está aberta: não há o que exportar."));
    // A separate description is changed here; the grid keeps its columns, so the second run fails
    // for the closed query and not for this.
    ListingSource hidden = list();
    for (ListingColumn& c : hidden.columns)
        c.visible = false;
    EXPECT_FALSE(ExportCommand::run(&grid, hidden, QStringLiteral("Locais")));
    query.close();
    // list() is called again after the close, so the description now belongs to a query that is no
    // longer open.
    EXPECT_FALSE(ExportCommand::run(&grid, list(), QStringLiteral("Locais")));
    ExportFileDialog::setChooser({});
}

TEST_P(ExportTest, FileDialogGivesPathAndFormatAndConfirmsReplacing) {
    // An empty file is enough, since the question depends on the name being taken and not on the
    // content.
    QFile existing(out.file(QStringLiteral("existente.csv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // A name without a suffix becomes an XLSX file, the first filter offered. A typed ".csv"
    // decides the format by itself, and the question about replacing is expected only where the
    // file already exists.
    const struct {
        QString typed;
        QString path;
        ExportFormat format;
        bool confirms;
    } cases[] = {
        {QStringLiteral("lista"), QStringLiteral("lista.xlsx"), ExportFormat::Xlsx, false},
        {QStringLiteral("lista.csv"), QStringLiteral("lista.csv"), ExportFormat::Csv, false},
        {QStringLiteral("existente.csv"), QStringLiteral("existente.csv"), ExportFormat::Csv, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        norva::testsupport::ModalWatchdog watchdog;
        norva::testsupport::ScriptedMessages messages;
        if (c.confirms)
            messages.expect(MessageType::Confirmation,
                            QStringLiteral("O arquivo \"existente.csv\" já existe. Deseja "
                                           "substituí-lo?"),
                            MessageResult::Yes);
        // The object name given as the last argument ties the callback to the export's own dialog
        // and not to another modal window.
        norva::testsupport::WhenModal answer(
            [&](QWidget* w) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->nameFilters(), (QStringList{ExportFileDialog::xlsxFilter(),
                                                              ExportFileDialog::csvFilter()}));
                // The folder is set first because the typed names are relative and have to resolve
                // inside the test's folder.
                dialog->setDirectory(out.path());
                dialog->selectFile(c.typed);
                keepShot(dialog, QStringLiteral("file-dialog.png"));
                // QFileDialog::accept() is protected, so it is invoked by name through the
                // meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            },
            QStringLiteral("ExportFileDialog"));
        const std::optional<ExportTarget> t =
            ExportFileDialog::choose(&grid, QStringLiteral("Locais de Entrega"));
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(QFileInfo(t->path).absoluteFilePath(), out.file(c.path));
        EXPECT_EQ(t->format, c.format);
    }
}

// Needs no database, so it is a plain test that runs once and not per engine.
TEST(ExportNames, TitlesBecomeFileAndSheetNamesThatAreAccepted) {
    // File names replace a forbidden character with "_", while sheet names drop it: "01/2024:"
    // gives "01_2024_" and "012024". Sheet names also lose a leading apostrophe and are cut to
    // Excel's 31 characters, which is where "região d" ends. A tab becomes a space in both, and
    // the control character becomes "_" or a space. The split literal keeps the E of "Entrega"
    // from being read as part of the hex escape. Titles that leave nothing usable get a default
    // name.
    const struct {
        QString title;
        QString file;
        QString sheet;
    } cases[] = {
        {QStringLiteral("Locais de Entrega"), QStringLiteral("Locais de Entrega"),
         QStringLiteral("Locais de Entrega")},
        {QStringLiteral("Vendas 01/2024: [Sul]?"), QStringLiteral("Vendas 01_2024_ [Sul]_"),
         QStringLiteral("Vendas 012024 Sul")},
        {QStringLiteral("'Cotação' de fretes por região do Brasil"),
         QStringLiteral("'Cotação' de fretes por região do Brasil"),
         QStringLiteral("Cotação' de fretes por região d")},
        {QStringLiteral("Locais\tde\x01"
                        "Entrega"),
         QStringLiteral("Locais de_Entrega"), QStringLiteral("Locais de Entrega")},
        {QStringLiteral("..."), QStringLiteral("Exportacao"), QStringLiteral("...")},
        {QString(), QStringLiteral("Exportacao"), QStringLiteral("Planilha1")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportFileDialog::fileNameOf(c.title), c.file);
        EXPECT_EQ(XlsxExportWriter::sheetNameOf(c.title), c.sheet);
    }
}

} // namespace
