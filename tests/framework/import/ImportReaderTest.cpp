#include "tests/support/TempDir.h"
#include "tests/support/XlsxFixture.h"

#include "framework/export/CsvExportWriter.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/import/ImportError.h"
#include "framework/import/ImportField.h"
#include "framework/import/ImportReader.h"

#include <QDate>
#include <QDateTime>
#include <gtest/gtest.h>

using namespace norva::framework;

namespace {

struct Lido {
    QStringList titles;
    QList<qint64> lines;
    QList<QVariantList> rows;
};

Lido readAll(const QString& path) {
    Lido out;
    std::unique_ptr<ImportReader> r = ImportReader::open(path);
    out.titles = r->titles();
    ImportRow row;
    while (r->next(row)) {
        out.lines << row.line;
        out.rows << QVariantList(row.cells.begin(), row.cells.end());
    }
    return out;
}

QString write(const norva::testsupport::TempDir& dir, const char* name, const QByteArray& bytes) {
    const QString path = dir.file(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

// The dialects a spreadsheet saves CSV in, and ours: every one reads to the same cells.
TEST(CsvImportReader, ReadsEachDialectToTheSameCells) {
    norva::testsupport::TempDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"bom_semicolon_crlf", "\xEF\xBB\xBFLocal;CEP;Valor\r\nMatriz;01310-100;1,5\r\n"
                               "\"Filial; \"\"Sul\"\"\";;2\r\n"},
        {"plain_comma_lf",
         "Local,CEP,Valor\nMatriz,01310-100,\"1,5\"\n\"Filial; \"\"Sul\"\"\",,2\n"},
        {"blank_lines",
         "\n Local ;CEP;Valor\n\nMatriz;01310-100;1,5\n;;\n\"Filial; \"\"Sul\"\"\";;2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Lido l = readAll(write(dir, c.name, c.bytes));
        EXPECT_EQ(l.titles, (QStringList{"Local", "CEP", "Valor"}));
        ASSERT_EQ(l.rows.size(), 2);
        EXPECT_EQ(l.rows[0], (QVariantList{"Matriz", "01310-100", "1,5"}));
        EXPECT_EQ(l.rows[1], (QVariantList{"Filial; \"Sul\"", QVariant(), "2"}));
    }
}

// A value with a line break spans lines of the file: the next record's line is still the one a
// text editor shows.
TEST(CsvImportReader, LinesAreTheFilesEvenAcrossQuotedLineBreaks) {
    norva::testsupport::TempDir dir;
    const Lido l = readAll(
        write(dir, "multi.csv", "Local;Mensagem\r\nA;\"primeira\r\nsegunda\"\r\n\r\nB;x\r\n"));
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0][1].toString(), QStringLiteral("primeira\nsegunda"));
    EXPECT_EQ(l.lines, (QList<qint64>{2, 5}));
}

TEST(CsvImportReader, TextNotInUtf8IsRefusedNamingTheLine) {
    norva::testsupport::TempDir dir;
    const QString path =
        write(dir, "latin1.csv", "Local;Bairro\nMatriz;Centro\nFilial;S\xE3o Jos\xE9\n");
    try {
        readAll(path);
        FAIL() << "a Latin-1 file was read";
    } catch (const ImportError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("UTF-8"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("linha 3"))) << e.message().toStdString();
    }
}

// What the lists' export writes comes back as it was, a text that looked like a formula included.
TEST(CsvImportReader, ReadsBackOurOwnExport) {
    norva::testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("export.csv"));
    {
        CsvExportWriter w(path);
        w.writeTitles({{"A", "Local", 64, {}},
                       {"B", "Código", 64, {}},
                       {"C", "Valor", 64, {}},
                       {"D", "Data", 64, {}}});
        w.writeRow({QStringLiteral("=1+1; \"x\"\nsegunda"), 3550308, 10.5, QDate(2024, 1, 15)});
        w.writeRow({QStringLiteral("-abc"), QVariant(), QVariant(), QVariant()});
        w.finish();
    }
    const Lido l = readAll(path);
    EXPECT_EQ(l.titles, (QStringList{"Local", "Código", "Valor", "Data"}));
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0], (QVariantList{"=1+1; \"x\"\nsegunda", "3550308", "10,5", "15/01/2024"}));
    EXPECT_EQ(l.rows[1], (QVariantList{"-abc", QVariant(), QVariant(), QVariant()}));
}

TEST(XlsxImportReader, ReadsSharedAndInlineTextsNumbersDatesAndFormulasLastValues) {
    norva::testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("tipos.xlsx"));
    // Styles: 0 general, 1 built-in date (14), 2 a date and time of our own.
    ASSERT_TRUE(writeXlsx(
        path,
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>Código</t>"
        "</is></c><c r=\"C1\" t=\"s\"><v>1</v></c><c r=\"D1\" t=\"s\"><v>2</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>3</v></c><c r=\"B3\"><f>3550000+308</f><v>3550308</v>"
        "</c><c r=\"C3\" s=\"1\"><v>45306</v></c><c r=\"D3\" t=\"b\"><v>1</v></c></row>"
        "<row r=\"4\"><c r=\"A4\" t=\"str\"><f>\"Fi\"&amp;\"lial\"</f><v>Filial</v></c>"
        "<c r=\"C4\" s=\"2\"><v>45306.5</v></c></row>"
        "<row r=\"5\"><c r=\"D5\" t=\"inlineStr\"><is><r><t>Sa</t></r><r><t>la &amp; 2</t></r></is>"
        "</c></row>",
        {QStringLiteral("Local"), QStringLiteral("Data"), QStringLiteral("Ativo"),
         QStringLiteral("Matriz <SP>")},
        {0, 14, 164}, "<numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"));
    const Lido l = readAll(path);
    EXPECT_EQ(l.titles, (QStringList{"Local", "Código", "Data", "Ativo"}));
    EXPECT_EQ(l.lines, (QList<qint64>{3, 4, 5}));
    ASSERT_EQ(l.rows.size(), 3);
    EXPECT_EQ(l.rows[0], (QVariantList{"Matriz <SP>", 3550308.0, QDate(2024, 1, 15), 1.0}));
    EXPECT_EQ(l.rows[1], (QVariantList{"Filial", QVariant(),
                                       QDateTime(QDate(2024, 1, 15), QTime(12, 0)), QVariant()}));
    EXPECT_EQ(l.rows[2], (QVariantList{QVariant(), QVariant(), QVariant(), "Sala & 2"}));
}

TEST(XlsxImportReader, ReadsBackOurOwnExport) {
    norva::testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("export.xlsx"));
    {
        XlsxExportWriter w(path, QStringLiteral("Locais de Entrega"));
        w.writeTitles({{"A", "Local", 64, {}}, {"B", "Cep", 64, {}}, {"C", "Data", 64, {}}});
        w.writeRow(
            {QStringLiteral("Matriz São Paulo"), QStringLiteral("01310-100"), QDate(2024, 1, 15)});
        w.writeRow({QStringLiteral("=não é fórmula"), 3550308, QVariant()});
        w.finish();
    }
    const Lido l = readAll(path);
    EXPECT_EQ(l.titles, (QStringList{"Local", "Cep", "Data"}));
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0], (QVariantList{"Matriz São Paulo", "01310-100", QDate(2024, 1, 15)}));
    EXPECT_EQ(l.rows[1], (QVariantList{"=não é fórmula", 3550308.0, QVariant()}));
}

TEST(XlsxImportReader, AZipThatIsNoWorkbookIsRefused) {
    norva::testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("outro.xlsx"));
    ASSERT_TRUE(writeZip(path, {{"leia-me.txt", "nada"}}));
    EXPECT_THROW(readAll(path), ImportError);
}

TEST(ImportColumns, TitlesMatchFieldsWhateverTheirCaseAccentsAndPunctuation) {
    const QVector<ImportField> fields{
        {QStringLiteral("DESCRICAO_LOCAL"), QStringLiteral("Local"), {QStringLiteral("Descrição")}},
        {QStringLiteral("INSCRICAO_ESTADUAL"), QStringLiteral("Inscrição Estadual"), {}},
        {QStringLiteral("CEP"), QStringLiteral("CEP"), {}},
        {QStringLiteral("CGC"), QStringLiteral("CNPJ"), {}}};
    EXPECT_EQ(matchImportColumns(fields, {"inscricao  estadual", "CEP", "DESCRIÇÃO", "Obs"}),
              (QVector<int>{2, 0, 1, -1}));
    // One column goes to one field only.
    EXPECT_EQ(matchImportColumns(fields, {"cep", "Cep"}), (QVector<int>{-1, -1, 0, -1}));
}
