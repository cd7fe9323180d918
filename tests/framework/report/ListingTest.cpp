/*
 * Builds grid listings as printed reports and checks the result twice: as laid-out items on the
 * title and detail bands, and as text read back from an exported PDF. A test describes its columns
 * with source(), or hands over a real grid, then passes that to CriaRelatorio, which fills
 * ColumnHeaderBand1 and DetailBand1 in step. Most layout checks stop there and need no rows; the
 * printing ones first call fill() and setLogo(), since exportToPdf reads the table and the company
 * logo. The module, the LOCAL table and one query are shared through the fixture. TF_Listagem and
 * TF_Listagem5 differ in which columns they keep, how they align them and what they do with no
 * rows.
 */
#include "tests/support/HostFixture.h"
#include "tests/support/PdfText.h"

#include "framework/report/ImpressaoRelatorio.h"
#include "framework/report/TF_Listagem.h"
#include "framework/report/TF_Listagem5.h"
#include "host/core/ModuleLifecycle.h"
#include "platform/dataset/Query.h"
#include "platform/dbctrls/DBGrid.h"
#include "platform/dbctrls/DataSource.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportSysData.h"
#include "tests/support/ScriptedMessages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

using namespace norva::framework;
using namespace norva::platform::report;
using norva::platform::db::FieldClass;

namespace {

// The module connected to a seeded host database, with a plain table of locations to list.
class ListingTest : public HostEngineTest {
protected:
    // Order matters: the session rows have to be in the table before dbSync, which reads them, and
    // the query can use the "Data_Base" alias only while the module that owns that alias is alive.
    void SetUp() override {
        HostEngineTest::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so without this check
        // the code below would go on with a host that may not have been set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        module = std::make_unique<norva::host::ModuleLifecycle>();
        host->db->writeSessionRows(1, 1);
        host->db->setCompany(1);
        module->dbSync(host->db->handle());
        ASSERT_TRUE(host->createTable(QStringLiteral(
            "CREATE TABLE LOCAL (CODIGO NUMBER(10), NOME VARCHAR2(60), CIDADE VARCHAR2(40), "
            "VALOR NUMBER(12,2), DATA DATE, OBS VARCHAR2(200))")));
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql({QStringLiteral("SELECT CODIGO, NOME, CIDADE, VALOR, DATA, OBS FROM LOCAL"),
                      QStringLiteral(" ORDER BY CODIGO")});
    }
    // Inserts rows numbered from 1, with values that follow from the number x: row 7 gets 'Cidade
    // 0' (7 % 7) and VALOR 10.5 (7 * 1.5). The recursion starts with row 1 before it tests the
    // limit, so rows must be at least 1. The "% 7" in the SQL is left alone by arg() because a
    // space follows the percent sign.
    void fill(int rows) {
        ASSERT_TRUE(host->execNative(
            QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE "
                           "x < %1) INSERT INTO LOCAL SELECT x, 'Local de entrega ' || x, "
                           "'Cidade ' || (x % 7), x * 1.5, %2, 'Portão ' || x FROM c")
                .arg(rows)
                .arg(host->sqlite() ? QStringLiteral("'2024-03-05'")
                                    : QStringLiteral("TIMESTAMP '2024-03-05'"))));
    }
    // Stores the image as PNG bytes for company 1, the company chosen in SetUp. A null image skips
    // the encoding, png stays empty, and the column is set to NULL, which is how a test gets a
    // company without a logo.
    void setLogo(const QImage& logo) {
        QByteArray png;
        if (!logo.isNull()) {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            logo.save(&buf, "PNG");
        }
        host->db->exec(QStringLiteral("UPDATE NORVA_FIS.EMPRESA SET LOGOTIPO = :logo "
                                      "WHERE CODIGO_EMPRESA = 1"),
                       {png.isEmpty() ? QVariant() : QVariant(png)});
    }
    // Describes one column per width, captioned from "Coluna 1" up, so a test can tell by caption
    // which columns survived. Field names repeat after six columns: a seventh width would use
    // CODIGO again. The source holds a pointer to the fixture's query, which must outlive the
    // reports built from it.
    ListingSource source(ListingSource::Kind kind, const QVector<int>& widths) {
        ListingSource s;
        s.kind = kind;
        s.dataSet = &query;
        const QStringList fields{QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                                 QStringLiteral("CIDADE"), QStringLiteral("VALOR"),
                                 QStringLiteral("DATA"),   QStringLiteral("OBS")};
        for (int i = 0; i < widths.size(); ++i) {
            ListingColumn c;
            c.fieldName = fields.at(i % fields.size());
            c.caption = QStringLiteral("Coluna %1").arg(i + 1);
            c.width = widths.at(i);
            s.columns.append(c);
        }
        return s;
    }
    static QList<int> lefts(const ReportBand* band) {
        QList<int> r;
        for (const ReportItem* i : band->items())
            r.append(i->left());
        return r;
    }
    // Meant for title bands, where the items are ReportLabel objects: the cast result is used
    // without a check, so a detail band with its ReportDBText items must not be passed.
    static QStringList captions(const ReportBand* band) {
        QStringList r;
        for (ReportItem* i : band->items())
            r.append(qobject_cast<ReportLabel*>(i)->caption());
        return r;
    }
    // Keeps a copy of a rendered listing where NORVA_REPORT_SAMPLES points, to look at.
    static void keepSample(const QString& pdf, const QString& name) {
        // With the variable unset or empty nothing is copied, so ordinary runs leave no files
        // outside the temporary directory.
        const QString dir = qEnvironmentVariable("NORVA_REPORT_SAMPLES");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // QFile::copy does not overwrite, so a sample from an earlier run has to go first or the
        // old one would stay.
        QFile::remove(QDir(dir).filePath(name));
        QFile::copy(pdf, QDir(dir).filePath(name));
    }

    // Declared before the query so that it is destroyed after it: members go in reverse order, and
    // the query names the database that the module owns.
    std::unique_ptr<norva::host::ModuleLifecycle> module;
    norva::platform::db::Query query;
};
NORVA_ON_EVERY_ENGINE(ListingTest);

TEST_P(ListingTest, ColumnsThatFitPrintPortraitTenPixelsApart) {
    TF_Listagem r;
    r.CriaRelatorio(source(ListingSource::Kind::DataGrid, {60, 200, 120}));
    EXPECT_EQ(r.orientation(), Orientation::Portrait);
    // Columns start at 1 and leave 10 pixels after the previous one: 1 + 60 + 10 = 71, then 71 +
    // 200 + 10 = 281. The last one ends at 281 + 120 = 401, well inside the portrait width of 718.
    EXPECT_EQ(lefts(r.ColumnHeaderBand1), (QList<int>{1, 71, 281}));
    EXPECT_EQ(lefts(r.DetailBand1), (QList<int>{1, 71, 281}));
    const QList<ReportItem*> fields = r.DetailBand1->items();
    EXPECT_EQ(fields.at(1)->width(), 200);
    EXPECT_EQ(qobject_cast<ReportDBText*>(fields.at(1))->dataField(), QStringLiteral("NOME"));
    EXPECT_EQ(qobject_cast<ReportDBText*>(fields.at(1))->dataSet(), r.dataSet());
    auto* title = qobject_cast<ReportLabel*>(r.ColumnHeaderBand1->items().at(0));
    EXPECT_TRUE(title->font().bold());
    EXPECT_TRUE(title->transparent());
    EXPECT_FALSE(title->autoSize());
    EXPECT_EQ(r.QRSysData2->left(), 672);
    EXPECT_EQ(r.QRSysData2->width(), 42);
}

// A column fits when its left plus its width does not pass the limit, 718 in portrait and 1046 in
// landscape. With a width of 717 the column ends at 1 + 717 = 718 and stays portrait; 718 ends at
// 719 and turns the page. A column dropped in landscape does not move the running left, which is
// why the next one can take its place.
TEST_P(ListingTest, WideGridsTurnLandscapeAndColumnsThatStillDoNotFitAreLeftOut) {
    const struct {
        QVector<int> widths;
        Orientation orientation;
        QStringList kept;
        QList<int> lefts;
    } cases[] = {
        // 621 + 200 > 718: landscape, everything kept.
        {{300, 300, 200},
         Orientation::Landscape,
         {"Coluna 1", "Coluna 2", "Coluna 3"},
         {1, 311, 621}},
        // The fourth ends at 1231 > 1046 and goes; the narrower fifth takes its place.
        {{300, 300, 200, 400, 100},
         Orientation::Landscape,
         {"Coluna 1", "Coluna 2", "Coluna 3", "Coluna 5"},
         {1, 311, 621, 831}},
        // Exactly the portrait width still fits portrait.
        {{717}, Orientation::Portrait, {"Coluna 1"}, {1}},
        {{718}, Orientation::Landscape, {"Coluna 1"}, {1}},
        // Too wide even for landscape: left out, and the page stays turned.
        {{1100, 50}, Orientation::Landscape, {"Coluna 2"}, {1}},
    };
    for (const auto& c : cases) {
        TF_Listagem r;
        r.CriaRelatorio(source(ListingSource::Kind::DataGrid, c.widths));
        SCOPED_TRACE(c.widths.size());
        EXPECT_EQ(r.orientation(), c.orientation);
        EXPECT_EQ(captions(r.ColumnHeaderBand1), c.kept);
        EXPECT_EQ(lefts(r.ColumnHeaderBand1), c.lefts);
        EXPECT_EQ(lefts(r.DetailBand1), c.lefts);
        // 328 is the difference between the two widths, 1046 - 718. The date and page items at the
        // right of the header move by it to stay at the right edge, while QRLabel4 on the left
        // keeps its position.
        const int shift = c.orientation == Orientation::Landscape ? 328 : 0;
        EXPECT_EQ(r.QRLabel5->left(), 380 + shift);
        EXPECT_EQ(r.QRSysData1->left(), 438 + shift);
        EXPECT_EQ(r.QRLabel6->left(), 622 + shift);
        EXPECT_EQ(r.QRSysData2->left(), 672 + shift);
        EXPECT_EQ(r.QRLabel4->left(), 4);
    }
}

// The six columns carry six field classes, and the second one is hidden. Their widths of 60 end at
// 351 + 60 = 411, so no column is lost for lack of room and a missing one can only be the hidden
// one. The expected alignments are listed per kept column, not per source column: the banded case
// has five entries because "Coluna 2" is gone.
TEST_P(ListingTest, EachBuilderTakesItsOwnColumnsAndAlignments) {
    using K = ListingSource::Kind;
    const FieldClass classes[] = {FieldClass::Integer, FieldClass::String, FieldClass::DateTime,
                                  FieldClass::Float,   FieldClass::Memo,   FieldClass::Unknown};
    const struct {
        bool second;
        K kind;
        QStringList kept;
        QList<Qt::Alignment> align;
    } cases[] = {
        {false, K::DataGrid, {"Coluna 1", "Coluna 3", "Coluna 4", "Coluna 5", "Coluna 6"}, {}},
        {true,
         K::DataGrid,
         {"Coluna 1", "Coluna 2", "Coluna 3", "Coluna 4", "Coluna 5", "Coluna 6"},
         {Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignLeft,
          Qt::AlignLeft}},
        {true,
         K::TableView,
         {"Coluna 1", "Coluna 2", "Coluna 3", "Coluna 4", "Coluna 5", "Coluna 6"},
         {Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft,
          Qt::AlignLeft}},
        {true,
         K::BandedTableView,
         {"Coluna 1", "Coluna 3", "Coluna 4", "Coluna 5", "Coluna 6"},
         {Qt::AlignRight, Qt::AlignRight, Qt::AlignRight, Qt::AlignLeft, Qt::AlignLeft}},
    };
    for (const auto& c : cases) {
        // Adding 10 for the second layout gives a failing DataGrid case a different trace number
        // for each of the two report classes.
        SCOPED_TRACE(int(c.kind) + (c.second ? 10 : 0));
        ListingSource s = source(c.kind, {60, 60, 60, 60, 60, 60});
        for (int i = 0; i < s.columns.size(); ++i) {
            // The column's own alignments are set to differ from what the second layout derives.
            // Centred titles, for example, must come out right or left there but stay centred in
            // the first.
            s.columns[i].fieldClass = classes[i];
            s.columns[i].titleAlignment = Qt::AlignHCenter;
            s.columns[i].alignment = i == 0 ? Qt::AlignRight : Qt::AlignLeft;
        }
        s.columns[1].visible = false;
        // Keeps the report alive until the checks are done, because titles and detail point at
        // bands inside it. The bands are taken from the concrete pointer, as the two report
        // classes are handled here without a common member for them.
        std::unique_ptr<Report> owner;
        ReportBand* titles = nullptr;
        ReportBand* detail = nullptr;
        if (c.second) {
            auto* r = new TF_Listagem5;
            owner.reset(r);
            r->CriaRelatorio(s);
            titles = r->ColumnHeaderBand1;
            detail = r->DetailBand1;
        } else {
            auto* r = new TF_Listagem;
            owner.reset(r);
            r->CriaRelatorio(s);
            titles = r->ColumnHeaderBand1;
            detail = r->DetailBand1;
        }
        EXPECT_EQ(captions(titles), c.kept);
        const QList<ReportItem*> labels = titles->items();
        const QList<ReportItem*> fields = detail->items();
        // Titles and fields are compared by the same index below, so a difference in count has to
        // stop the test before at() runs out of range.
        ASSERT_EQ(fields.size(), labels.size());
        for (int i = 0; i < labels.size(); ++i) {
            if (c.second) {
                EXPECT_EQ(labels.at(i)->alignment(), c.align.at(i)) << i;
                EXPECT_EQ(fields.at(i)->alignment(), c.align.at(i)) << i;
            } else {
                // The first layout keeps each column's own alignments.
                EXPECT_EQ(labels.at(i)->alignment(), Qt::AlignHCenter) << i;
                EXPECT_EQ(fields.at(i)->alignment(), i == 0 ? Qt::AlignRight : Qt::AlignLeft) << i;
            }
        }
    }
}

TEST_P(ListingTest, AGridWithoutDatasetBuildsNothing) {
    ListingSource s = source(ListingSource::Kind::DataGrid, {60, 60});
    // Without a dataset CriaRelatorio returns with both bands empty, although two columns are
    // described, and the later export yields zero pages.
    s.dataSet = nullptr;
    TF_Listagem r;
    r.CriaRelatorio(s);
    EXPECT_TRUE(r.ColumnHeaderBand1->items().isEmpty());
    EXPECT_TRUE(r.DetailBand1->items().isEmpty());
    EXPECT_EQ(r.dataSet(), nullptr);
    EXPECT_EQ(r.exportToPdf(host->tmp.file(QStringLiteral("nada.pdf"))), 0);
}

TEST_P(ListingTest, LogoIsFetchedOncePerReportAndACompanyWithoutOneLeavesTheBoxEmpty) {
    QImage logo(292, 94, QImage::Format_RGB32);
    logo.fill(QColor(0, 60, 120));
    setLogo(logo);
    fill(3);
    const QString pdf = host->tmp.file(QStringLiteral("logo.pdf"));
    {
        TF_Listagem r;
        r.CriaRelatorio(source(ListingSource::Kind::DataGrid, {60, 200}));
        ASSERT_EQ(r.exportToPdf(pdf), 1);
        EXPECT_EQ(r.QRImage1->tag(), 1);
        EXPECT_EQ(r.QRImage1->picture().size(), logo.size());
        // The logo is removed between two prints of the same report. If the second print fetched
        // it again, the picture would come back null and the size check would fail.
        setLogo(QImage());
        r.exportToPdf(pdf); // the box keeps what the first print put in it
        EXPECT_EQ(r.QRImage1->picture().size(), logo.size());
    }
    // The logo was set to NULL above and stays so, which means these new reports look for a
    // picture and find none. The tag still ends at 1, so it tells that the fetch was done, not
    // that there was a logo.
    for (bool second : {false, true}) {
        std::unique_ptr<Report> r;
        ReportImage* box = nullptr;
        if (second) {
            auto* l = new TF_Listagem5;
            l->CriaRelatorio(source(ListingSource::Kind::TableView, {60}));
            box = l->QRImage1;
            // The base pointer takes ownership once the concrete type is no longer needed; box
            // belongs to the report and is valid as long as r holds it.
            r.reset(l);
        } else {
            auto* l = new TF_Listagem;
            l->CriaRelatorio(source(ListingSource::Kind::DataGrid, {60}));
            box = l->QRImage1;
            r.reset(l);
        }
        ASSERT_EQ(r->exportToPdf(pdf), 1);
        EXPECT_TRUE(box->picture().isNull());
        EXPECT_EQ(box->tag(), 1);
    }
}

TEST_P(ListingTest, ListingPdfReadsAsTheGridShowsIt) {
    QImage logo(292, 94, QImage::Format_RGB32);
    logo.fill(Qt::white);
    setLogo(logo);
    fill(200);
    // Row 8 would hold 8 * 1.5 = 12, too small to show a thousands separator, so it gets a value
    // above 1000.
    ASSERT_TRUE(
        host->execNative(QStringLiteral("UPDATE LOCAL SET VALOR = 1234.5 WHERE CODIGO = 8")));
    ListingSource s = source(ListingSource::Kind::DataGrid, {60, 220, 120, 80, 80, 150});
    const QStringList titles{QStringLiteral("Código"), QStringLiteral("Nome"),
                             QStringLiteral("Cidade"), QStringLiteral("Valor"),
                             QStringLiteral("Data"),   QStringLiteral("Observação")};
    for (int i = 0; i < s.columns.size(); ++i)
        s.columns[i].caption = titles.at(i);
    s.columns[0].alignment = s.columns[3].alignment = Qt::AlignRight;
    s.columns[0].titleAlignment = s.columns[3].titleAlignment = Qt::AlignRight;
    TF_Listagem r;
    r.CriaRelatorio(s);
    r.QRLabel1->setCaption(QStringLiteral("Listagem Locais de Entrega"));
    // The sixth column starts at 611 and ends at 611 + 150 = 761, past 718, so the page turns; all
    // six still fit in 1046.
    EXPECT_EQ(r.orientation(), Orientation::Landscape);
    const QString pdf = host->tmp.file(QStringLiteral("listagem.pdf"));
    const int pages = r.exportToPdf(pdf);
    // 718 - 49 - 18 - 34 = 617 px of body: 44 rows of 14 px per landscape page.
    EXPECT_EQ(pages, 5);
    keepSample(pdf, QStringLiteral("listagem.pdf"));
    const QString first = pdfText(pdf, 1, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Listagem Locais de Entrega")));
    EXPECT_TRUE(first.contains(QStringLiteral("NORVA - Sistemas Corporativos")));
    EXPECT_TRUE(first.contains(QStringLiteral("Emissão:")));
    EXPECT_TRUE(first.contains(QStringLiteral("Página:")));
    const QRegularExpression header(
        QStringLiteral("Código +Nome +Cidade +Valor +Data +Observação"));
    EXPECT_TRUE(first.contains(header)) << first.left(600).toStdString();
    // Row 7 follows from fill(): 7 % 7 gives "Cidade 0" and 7 * 1.5 gives 10,50. The line breaks
    // at both ends tie the pattern to one whole printed line.
    const QRegularExpression row(
        QStringLiteral("\\n *7 +Local de entrega 7 +Cidade 0 +10,50 +05/03/2024 +Portão 7\\n"));
    EXPECT_TRUE(first.contains(row)) << first.toStdString();
    // Numbers as a Portuguese session reads them: decimal comma, thousands grouped.
    const QRegularExpression grouped(
        QStringLiteral("\\n *8 +Local de entrega 8 +Cidade 1 +1.234,50 +05/03/2024 +Portão 8\\n"));
    EXPECT_TRUE(first.contains(grouped)) << first.toStdString();
    // Four full pages take 4 * 44 = 176 rows, so the fifth holds rows 177 to 200.
    EXPECT_TRUE(pdfText(pdf, 5, 5).contains(QStringLiteral("Local de entrega 200")));
    const QString all = pdfText(pdf);
    // The trailing space and the lower-case "entrega" keep the report title, "Listagem Locais de
    // Entrega", out of this count, so it equals the number of rows.
    EXPECT_EQ(all.count(QStringLiteral("Local de entrega ")), 200);
    EXPECT_EQ(all.count(QStringLiteral("Listagem Locais de Entrega")), pages);
    // No row contains this word (OBS holds "Portão" and a number), so it counts the column titles,
    // which have to be repeated on each page.
    EXPECT_EQ(all.count(QStringLiteral("Observação")), pages);
}

// fill() is not called, so LOCAL is empty. The first layout then returns zero pages and creates no
// file; the second still prints one page with its title, column captions and footer text.
TEST_P(ListingTest, EmptyGridPrintsNothingOnTheFirstLayoutAndAPageOnTheSecond) {
    TF_Listagem first;
    first.CriaRelatorio(source(ListingSource::Kind::DataGrid, {60, 200}));
    const QString pdf = host->tmp.file(QStringLiteral("vazio.pdf"));
    EXPECT_EQ(first.exportToPdf(pdf), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    {
        // The preview says so instead of opening an empty window.
        norva::testsupport::ScriptedMessages script;
        script.expect(norva::platform::ui::MessageType::Information,
                      QStringLiteral("Não há dados para imprimir."));
        ImpressaoRelatorio::Visualiza(first);
    }

    TF_Listagem5 second;
    second.CriaRelatorio(source(ListingSource::Kind::TableView, {60, 200}));
    second.QRLabel1->setCaption(QStringLiteral("Listagem Vazia"));
    // The document title is separate from the heading: it keeps its own text after the caption of
    // QRLabel1 has been changed.
    EXPECT_EQ(second.documentTitle(), QStringLiteral("Visualização"));
    EXPECT_EQ(second.exportToPdf(pdf), 1);
    keepSample(pdf, QStringLiteral("vazio5.pdf"));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Listagem Vazia")));
    EXPECT_TRUE(text.contains(QStringLiteral("Coluna 2")));
    EXPECT_TRUE(text.contains(QStringLiteral("NORVA - Sistemas Corporativos")));
}

TEST_P(ListingTest, ADataGridPrintsItsColumnsAsItShowsThem) {
    using norva::platform::dbctrls::DBGridColumn;
    fill(3);
    // Here the test opens the query itself, because the grid shows it and its position is checked
    // at the end. The tests that go through source() leave the opening to the report code.
    query.open();
    norva::platform::dbctrls::DataSource ds;
    ds.setDataSet(&query);
    norva::platform::dbctrls::DBGrid grid;
    grid.setDataSource(&ds);
    DBGridColumn codigo = DBGridColumn::of(QStringLiteral("CODIGO"), QStringLiteral("Código"), 60);
    DBGridColumn nome = DBGridColumn::of(QStringLiteral("NOME"), QStringLiteral("Local"), 200);
    nome.titleAlignment = Qt::AlignHCenter;
    // The empty title makes the caption fall back to the field name, which is why the second
    // report shows "CIDADE". Being hidden, the column appears in that report only.
    DBGridColumn cidade = DBGridColumn::of(QStringLiteral("CIDADE"), {}, 90);
    cidade.visible = false;
    DBGridColumn valor = DBGridColumn::of(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80);
    grid.setColumns({codigo, nome, cidade, valor});
    grid.resize(600, 300);
    grid.show();

    TF_Listagem first;
    first.CriaRelatorio(&grid);
    EXPECT_EQ(
        captions(first.ColumnHeaderBand1),
        (QStringList{QStringLiteral("Código"), QStringLiteral("Local"), QStringLiteral("Valor")}));
    // The hidden column takes no room: VALOR follows NOME directly at 71 + 200 + 10 = 281, without
    // the 90 pixels of CIDADE.
    EXPECT_EQ(lefts(first.DetailBand1), (QList<int>{1, 71, 281}));
    const QList<ReportItem*> titles = first.ColumnHeaderBand1->items();
    const QList<ReportItem*> fields = first.DetailBand1->items();
    EXPECT_EQ(titles.at(1)->alignment(), Qt::AlignHCenter);
    EXPECT_EQ(fields.at(0)->alignment(), Qt::AlignRight); // numbers, as the grid shows them
    EXPECT_EQ(fields.at(1)->alignment(), Qt::AlignLeft);
    EXPECT_EQ(fields.at(2)->width(), 80);

    TF_Listagem5 second; // this one prints the hidden column too
    second.CriaRelatorio(&grid);
    EXPECT_EQ(captions(second.ColumnHeaderBand1),
              (QStringList{QStringLiteral("Código"), QStringLiteral("Local"),
                           QStringLiteral("CIDADE"), QStringLiteral("Valor")}));
    EXPECT_EQ(second.DetailBand1->items().at(2)->width(), 90);

    const QString pdf = host->tmp.file(QStringLiteral("grade.pdf"));
    first.QRLabel1->setCaption(QStringLiteral("Listagem Locais"));
    ASSERT_EQ(first.exportToPdf(pdf), 1);
    // Row 2 has VALOR 2 * 1.5 = 3. The pattern allows nothing but spaces between name and value,
    // so it would fail if the hidden "Cidade 2" were printed.
    EXPECT_TRUE(pdfText(pdf).contains(
        QRegularExpression(QStringLiteral("\\n *2 +Local de entrega 2 +3\\n"))))
        << pdfText(pdf).toStdString();
    // Printing did not move the grid's row.
    EXPECT_EQ(query.recNo(), 0);

    TF_Listagem none;
    // The cast gives the null pointer the grid's type and so selects the overload that takes a
    // grid. A null grid leaves the report without columns.
    none.CriaRelatorio(static_cast<const norva::platform::dbctrls::DBGrid*>(nullptr));
    EXPECT_TRUE(none.DetailBand1->items().isEmpty());
}

} // namespace
