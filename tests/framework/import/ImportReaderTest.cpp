#include "tests/support/TempDir.h"
#include "tests/support/XlsxFixture.h"

#include "framework/export/CsvExportWriter.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/import/ImportError.h"
#include "framework/import/ImportField.h"
#include "framework/import/ImportReader.h"

#include <QDate>
#include <QDateTime>
#include <functional>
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

// What a Brazilian office's spreadsheet saves as CSV (Windows-1252, ";", CRLF, decimal comma), a
// UTF-8 file without a byte-order mark and a tab-separated one all read with their accents; the
// reader says what it found.
TEST(CsvImportReader, DetectsTheEncodingAndTheSeparator) {
    norva::testsupport::TempDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* format;
    } cases[] = {
        {"windows1252", "Nome;Município;Valor\r\nJos\xE9 \x96 Sul;S\xE3o Paulo;1,5\r\n",
         "CSV em Windows-1252, valores separados por \";\""},
        {"utf8_plain", "Nome,Município,Valor\nJosé – Sul,São Paulo,\"1,5\"\n",
         "CSV em UTF-8, valores separados por \",\""},
        {"tabs", "Nome\tMunicípio\tValor\r\nJosé – Sul\tSão Paulo\t1,5\r\n",
         "CSV em UTF-8, valores separados por tabulação"},
        // Commas inside the titles do not make the comma the separator.
        {"most_used", "Nome;Endereço, número;Valor\nJosé – Sul;São Paulo;1,5\n",
         "CSV em UTF-8, valores separados por \";\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(dir, c.name, c.bytes);
        EXPECT_EQ(ImportReader::open(path)->format(), QString::fromUtf8(c.format));
        const Lido l = readAll(path);
        ASSERT_EQ(l.rows.size(), 1);
        EXPECT_EQ(l.rows[0], (QVariantList{"José – Sul", "São Paulo", "1,5"}));
        EXPECT_EQ(l.titles.at(0), QStringLiteral("Nome"));
    }
}

// Text that is no text: a file marked as UTF-8 that is not, or a byte Windows-1252 has no
// character for. The message names the line.
TEST(CsvImportReader, UndecodableTextIsRefusedNamingTheLine) {
    norva::testsupport::TempDir dir;
    const struct {
        const char* name;
        QByteArray bytes;
        const char* expected;
    } cases[] = {
        {"bom_then_latin1", "\xEF\xBB\xBFLocal;Bairro\nMatriz;Centro\nFilial;S\xE3o Jos\xE9\n",
         "linha 3 não está em UTF-8"},
        {"undefined_1252", "Local;Bairro\nMatriz;S\xE3o\nFilial;\x81\n", "linha 3 tem o byte 0x81"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            readAll(write(dir, c.name, c.bytes));
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
        }
    }
}

// Files no spreadsheet writes, kept to what one can hold: too many columns, a line or a record
// (an unclosed quote) longer than a row may be, are refused naming the line; a cell longer than
// a sheet allows comes cut, one character past the limit.
TEST(CsvImportReader, HostileFilesAreBounded) {
    norva::testsupport::TempDir dir;
    QByteArray quote = "Local;CEP\nA;1\n\"aberto;x\n";
    for (int i = 0; i < 20000; ++i)
        quote += QByteArray(60, 'q') + '\n';
    const struct {
        const char* name;
        QByteArray bytes;
        const char* expected;
    } refused[] = {
        {"columns", "Local;CEP\n" + QByteArray("x;").repeated(ImportReader::kMaxColumns) + "\n",
         "a linha 2 tem mais de 16.384 colunas"},
        {"title_columns", QByteArray("t;").repeated(20000), "a linha 1 tem mais de 16.384"},
        {"million_titles", QByteArray("t;").repeated(1000000), "a linha 1 passa de 1.048.576"},
        {"long_line", "Local\n" + QByteArray(5 << 20, 'x'), "a linha 2 passa de 1.048.576"},
        {"unclosed_quote", quote, "o registro que começa na linha 3 passa de 1.048.576"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        try {
            readAll(write(dir, c.name, c.bytes));
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
        }
    }
    const Lido l =
        readAll(write(dir, "long_cell",
                      "Local;CEP\n" + QByteArray(40000, 'y') + ";1\n" + QByteArray("a\0b;2\n", 6)));
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[0][0].toString().size(), ImportReader::kMaxCellLength + 1);
    EXPECT_EQ(l.rows[0][1], QVariant(QStringLiteral("1")));
    // A NUL is read as it is, for the caller to refuse.
    EXPECT_EQ(l.rows[1][0], QVariant(QString::fromUtf8("a\0b", 3)));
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

// Workbooks no spreadsheet writes: a cell reference or a row number past a sheet's last, a part
// that unzips to far more than a workbook holds, more shared texts than a sheet can use. Each is
// refused with a message, before any number is cast.
TEST(XlsxImportReader, HostileWorkbooksAreRefused) {
    norva::testsupport::TempDir dir;
    const QByteArray titles =
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Local</t></is></c></row>";
    const auto cell = [](const QByteArray& ref) {
        return "<row r=\"2\"><c r=\"" + ref + "\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    };
    QStringList manyShared;
    for (int i = 0; i <= (1 << 20); ++i)
        manyShared << QString();
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        const char* expected;
    } cases[] = {
        {"twelve_letters",
         [&](const QString& p) { return writeXlsx(p, titles + cell("ABCDEFGHIJKL2")); },
         "além da última coluna"},
        {"column_past_xfd", [&](const QString& p) { return writeXlsx(p, titles + cell("XFE2")); },
         "além da última coluna"},
        {"huge_row_number",
         [&](const QString& p) {
             return writeXlsx(p, titles + "<row r=\"9223372036854775807\"><c t=\"inlineStr\">"
                                          "<is><t>x</t></is></c></row>");
         },
         "além da última linha"},
        {"many_shared_strings", [&](const QString& p) { return writeXlsx(p, titles, manyShared); },
         "mais textos do que uma planilha comporta"},
        {"unzips_too_big",
         [&](const QString& p) {
             return writeZip(p, {{"xl/workbook.xml",
                                  "<workbook>" + QByteArray(17 << 20, ' ') + "</workbook>"}});
         },
         "passa de 16 MB descompactada"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name) + QStringLiteral(".xlsx"));
        ASSERT_TRUE(c.make(path));
        try {
            readAll(path);
            ADD_FAILURE() << "read";
        } catch (const ImportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.expected)))
                << e.message().toStdString();
        }
    }
}

// A number where no date can be, in a cell formatted as a date, stays the number; a cell longer
// than a sheet allows comes cut one character past the limit.
TEST(XlsxImportReader, OutOfRangeDatesStayNumbersAndLongCellsAreCut) {
    norva::testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("limites.xlsx"));
    ASSERT_TRUE(writeXlsx(
        path,
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Data</t></is></c><c r=\"B1\" "
        "t=\"inlineStr\"><is><t>Texto</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>1e300</v></c><c r=\"B2\" t=\"inlineStr\"><is><t>" +
            QByteArray(40000, 'z') +
            "</t></is></c></row>"
            "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>-1</v></c><c r=\"B3\" t=\"s\"><v>0</v></c></row>"
            "<row r=\"4\"><c r=\"A4\" s=\"1\"><v>2958465</v></c></row>",
        {QString(40000, QLatin1Char('w'))}, {0, 14}));
    const Lido l = readAll(path);
    ASSERT_EQ(l.rows.size(), 3);
    EXPECT_EQ(l.rows[0][0], QVariant(1e300));
    EXPECT_EQ(l.rows[0][1].toString().size(), ImportReader::kMaxCellLength + 1);
    EXPECT_EQ(l.rows[1][0], QVariant(-1.0));
    EXPECT_EQ(l.rows[1][1].toString().size(), ImportReader::kMaxCellLength + 1);
    EXPECT_EQ(l.rows[2][0], QVariant(QDate(9999, 12, 31)));
    EXPECT_EQ(ImportReader::cellText(l.rows[0][0]), QStringLiteral("1e+300"));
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
