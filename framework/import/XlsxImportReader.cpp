/*
 * Turns the first sheet of a workbook into rows, pulling XML tokens from one zip handle. The
 * constructor settles which part is the sheet, loads the shared texts and date styles that cells
 * refer to by index, then opens the sheet and takes the first row with text as the titles. From
 * there next() drives readRow, readCell and nextToken, and feed unzips another chunk when the
 * parser runs dry. The handle has one current part at a time, so no other part may be read while
 * the sheet is being walked. Failures leave as ImportError through fail.
 */
#include "framework/import/XlsxImportReader.h"

#include "framework/export/DeferredLibrary.h"
#include "framework/import/ImportError.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <unzip.h>

namespace norva::framework {

namespace {

// Bytes asked of the zip per read; readWhole keeps a buffer of this size on the stack.
constexpr int kChunk = 64 * 1024;
// What a part may take once unzipped: the small ones are read whole, the sheet and its shared
// texts a piece at a time. A zip can hold a part that unzips to a thousand times its size.
constexpr qint64 kMaxPartBytes = 16 << 20;
constexpr qint64 kMaxSharedBytes = qint64(512) << 20;
constexpr qint64 kMaxSheetBytes = qint64(2) << 30;
// The shared texts a sheet may refer to, and their characters in all.
constexpr qsizetype kMaxSharedStrings = 1 << 20;
constexpr qint64 kMaxSharedCharacters = qint64(64) << 20;
// The last row of a sheet.
constexpr qint64 kMaxRows = 1 << 20;

// The column of a cell reference ("C12" is 2), -1 without one, or kMaxColumns for one past the
// last column a sheet has (the count stops there).
int columnOf(QStringView ref) {
    // Letters are digits in base 26 with A as 1: "AB12" gives 1, then 1 * 26 + 2 = 28, and so
    // column 27 counted from zero. Stopping at the limit also keeps a long run of letters from
    // overflowing the int.
    int col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        const int letter = ref.at(i).toUpper().unicode() - 'A' + 1;
        // isLetter also accepts letters outside A to Z; they count as past the last column, which
        // readCell refuses.
        if (letter < 1 || letter > 26)
            return ImportReader::kMaxColumns;
        col = col * 26 + letter;
        if (col > ImportReader::kMaxColumns)
            return ImportReader::kMaxColumns;
    }
    return i == 0 ? -1 : col - 1;
}

// Appends up to the longest a cell holds, plus one character to fail a check of its length.
void appendCut(QString& text, QStringView more) {
    // Text that has reached the limit plus one grows no further, so an oversized cell costs little
    // memory and still shows as too long.
    const qsizetype room = ImportReader::kMaxCellLength + 1 - text.size();
    if (room > 0)
        text += more.first(std::min(room, more.size()));
}

// Whether a number format shows a date or a time: the built-in ones Excel numbers so, or a format
// of one's own with day, month, year, hour or second letters outside quotes and brackets.
bool isDateFormat(int id, const QString& code) {
    // These ids have no format code in the styles part, so the number alone has to decide.
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
        (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // With "[Red]0.00" the d is inside brackets and the format stays a number; "yyyy-mm-dd" is a
    // date at its first letter. A backslash makes the next character literal, so that one is
    // skipped.
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i).toLower();
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('['))
            bracket = true;
        else if (c == QLatin1Char(']'))
            bracket = false;
        else if (bracket)
            continue;
        else if (c == QLatin1Char('\\'))
            ++i;
        else if (QStringLiteral("dmyhs").contains(c))
            return true;
    }
    return false;
}

// The serial number of a day, or a number where no date can be (before the base, after the
// year 9999, not a number at all), as it is.
QVariant dateOf(double serial, bool date1904) {
    // Written as a negated range so that NaN, which fails both comparisons, also comes back as a
    // number. Serial 2958465 is 31 December 9999 counted from the 1899 base.
    if (!(serial >= 0 && serial < 2958466))
        return serial;
    // Excel counts a 29 February 1900 that did not exist, so the base sits a day earlier than
    // expected: serial 61 gives 1 March 1900.
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = std::floor(serial);
    const QDate date = base.addDays(qint64(days));
    // The fraction is the time of day: 45292.5 is 1 January 2024 plus 43,200,000 ms, which is
    // noon. A whole serial gives a plain date.
    const qint64 ms = qRound64((serial - days) * 86400000.0);
    if (ms == 0)
        return date;
    // A fraction just under 1 can round to 86,400,000 ms, which addMSecs would wrap to midnight of
    // the same day, so it is held at 23:59:59.999.
    return QDateTime(date, QTime(0, 0).addMSecs(int(std::min<qint64>(ms, 86399999))));
}

// minizip is loaded on the first workbook imported rather than with the module, which then maps
// and unmaps one library fewer on every load. Once loaded it stays for the life of the process.
struct Unzip {
    decltype(&::unzOpen64) unzOpen64 = nullptr;
    decltype(&::unzClose) unzClose = nullptr;
    decltype(&::unzLocateFile) unzLocateFile = nullptr;
    decltype(&::unzGetCurrentFileInfo64) unzGetCurrentFileInfo64 = nullptr;
    decltype(&::unzOpenCurrentFile) unzOpenCurrentFile = nullptr;
    decltype(&::unzReadCurrentFile) unzReadCurrentFile = nullptr;
    decltype(&::unzCloseCurrentFile) unzCloseCurrentFile = nullptr;
    QString error; // why the library could not be used; empty when it can
};

const Unzip& unzip() {
    // A function-local static is filled once, even with several threads asking. A failed load is
    // kept as well, so later imports get the same error without another try.
    static const Unzip api = [] {
        Unzip a;
        // The library's name with the version of its interface (minizip has kept 1).
        DeferredLibrary lib(QStringLiteral("minizip"), QStringLiteral("1"));
        lib.bind(a.unzOpen64, "unzOpen64");
        lib.bind(a.unzClose, "unzClose");
        lib.bind(a.unzLocateFile, "unzLocateFile");
        lib.bind(a.unzGetCurrentFileInfo64, "unzGetCurrentFileInfo64");
        lib.bind(a.unzOpenCurrentFile, "unzOpenCurrentFile");
        lib.bind(a.unzReadCurrentFile, "unzReadCurrentFile");
        lib.bind(a.unzCloseCurrentFile, "unzCloseCurrentFile");
        a.error = lib.error();
        return a;
    }();
    return api;
}

} // namespace

// Owns the zip handle. As a member of the reader it is destroyed even when the reader's
// constructor throws, a case in which the reader's own destructor does not run.
struct XlsxImportReader::Zip {
    unzFile file = nullptr;
    ~Zip() {
        // The handle stays null when the library did not load or the file did not open, and then
        // no library function may be called.
        if (file) {
            unzip().unzCloseCurrentFile(file);
            unzip().unzClose(file);
        }
    }
};

XlsxImportReader::XlsxImportReader(const QString& path)
    : m_path(path)
    , m_zip(std::make_unique<Zip>()) {
    // Must come before the first call through the table, whose pointers cannot be relied on after
    // a failed load.
    if (!unzip().error.isEmpty())
        fail(QStringLiteral("a biblioteca minizip não pôde ser carregada (%1)").arg(unzip().error));
    m_zip->file = unzip().unzOpen64(QFile::encodeName(path).constData());
    if (!m_zip->file)
        fail(QStringLiteral("não é uma pasta de trabalho do Excel (.xlsx) legível"));
    // The sheet is opened last because each of the other readers makes its own part the current
    // one. readWorkbook comes before it to set m_sheetEntry, and the texts and styles must be in
    // place before the first cell is read.
    readWorkbook();
    readSharedStrings();
    readStyles();
    openSheet();
    qint64 line = 0;
    QVector<QVariant> cells;
    while (readRow(line, cells)) {
        QStringList titles;
        bool empty = true;
        // Cells are compared trimmed, so a row holding nothing but spaces is passed over in the
        // search for titles.
        for (const QVariant& c : cells) {
            titles << c.toString().trimmed();
            empty = empty && titles.last().isEmpty();
        }
        if (!empty) {
            m_titles = titles;
            break;
        }
    }
}

XlsxImportReader::~XlsxImportReader() = default;

void XlsxImportReader::fail(const QString& detail) const {
    // Both values go in one arg call, so a "%2" in the path is not taken for a placeholder.
    throw ImportError(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(m_path), detail));
}

QByteArray XlsxImportReader::readWhole(const QString& entry) const {
    // An absent part gives empty data, not an error: the caller's XML loop then ends at once and
    // its defaults stand. The final 1 asks for a case-sensitive match.
    if (unzip().unzLocateFile(m_zip->file, entry.toUtf8().constData(), 1) != UNZ_OK)
        return {};
    unz_file_info64 info{};
    if (unzip().unzGetCurrentFileInfo64(m_zip->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        unzip().unzOpenCurrentFile(m_zip->file) != UNZ_OK)
        fail(QStringLiteral("a parte %1 está danificada").arg(entry));
    QByteArray data;
    // The size in the zip's directory is just what the file claims, so it serves as a hint for the
    // reservation, itself capped. The loop below enforces the limit on the bytes really unzipped.
    data.reserve(qsizetype(std::min<ZPOS64_T>(info.uncompressed_size, kMaxPartBytes)));
    char buf[kChunk];
    int n = 0;
    while ((n = unzip().unzReadCurrentFile(m_zip->file, buf, sizeof buf)) > 0) {
        if (data.size() + n > kMaxPartBytes) {
            unzip().unzCloseCurrentFile(m_zip->file);
            fail(QStringLiteral("a parte %1 passa de %2 MB descompactada")
                     .arg(entry)
                     .arg(kMaxPartBytes >> 20));
        }
        data.append(buf, n);
    }
    unzip().unzCloseCurrentFile(m_zip->file);
    if (n < 0)
        fail(QStringLiteral("a parte %1 está danificada").arg(entry));
    return data;
}

// Finds the sheet's part in two steps: the first <sheet> in the workbook gives a relationship id,
// and the relationships part maps that id to a path.
void XlsxImportReader::readWorkbook() {
    QString relId;
    QXmlStreamReader wb(readWhole(QStringLiteral("xl/workbook.xml")));
    while (!wb.atEnd()) {
        if (wb.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (wb.name() == QLatin1String("workbookPr")) {
            const QStringView d = wb.attributes().value(QLatin1String("date1904"));
            m_date1904 = d == QLatin1String("1") || d == QLatin1String("true");
        } else if (wb.name() == QLatin1String("sheet") && relId.isEmpty()) {
            // The attribute is matched by local name, so "r:id" is found whatever prefix the file
            // uses, while "sheetId" does not match.
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id"))
                    relId = a.value().toString();
        }
    }
    // Stands when the workbook names no sheet or its id has no relationship.
    m_sheetEntry = QStringLiteral("xl/worksheets/sheet1.xml");
    QXmlStreamReader rels(readWhole(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd() && !relId.isEmpty()) {
        if (rels.readNext() != QXmlStreamReader::StartElement ||
            rels.attributes().value(QLatin1String("Id")) != relId)
            continue;
        const QString target = rels.attributes().value(QLatin1String("Target")).toString();
        // Targets are relative to xl/ unless they begin with a slash: "worksheets/sheet2.xml" and
        // "/xl/worksheets/sheet2.xml" both become "xl/worksheets/sheet2.xml", since zip entries
        // have no leading slash.
        m_sheetEntry =
            target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        break;
    }
}

void XlsxImportReader::readSharedStrings() {
    const QByteArray entry = QByteArrayLiteral("xl/sharedStrings.xml");
    // A workbook without shared texts may lack this part, so its absence is no failure.
    if (unzip().unzLocateFile(m_zip->file, entry.constData(), 1) != UNZ_OK)
        return;
    if (unzip().unzOpenCurrentFile(m_zip->file) != UNZ_OK)
        fail(QStringLiteral("a parte xl/sharedStrings.xml está danificada"));
    QXmlStreamReader sst;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qint64 unzipped = 0;
    qint64 characters = 0;
    QString text;
    bool inText = false;
    // Text under <rPh> is a reading aid for East Asian characters and not part of the cell's
    // value, so it is left out while this is above zero.
    int depthPhonetic = 0;
    bool ended = false;
    while (!ended) {
        const auto token = sst.readNext();
        if (token == QXmlStreamReader::Invalid) {
            // A premature end just means that the parser wants more bytes; after addData, readNext
            // resumes where it stopped. Other errors are real damage.
            if (sst.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                fail(QStringLiteral("a parte xl/sharedStrings.xml está danificada (%1)")
                         .arg(sst.errorString()));
            const int n = unzip().unzReadCurrentFile(m_zip->file, chunk.data(), kChunk);
            if (n < 0)
                fail(QStringLiteral("a parte xl/sharedStrings.xml está danificada"));
            if (n == 0)
                break;
            unzipped += n;
            if (unzipped > kMaxSharedBytes)
                fail(QStringLiteral("os textos da planilha passam de %1 MB descompactados")
                         .arg(kMaxSharedBytes >> 20));
            sst.addData(QByteArray(chunk.constData(), n));
            continue;
        }
        switch (token) {
        case QXmlStreamReader::EndDocument:
            ended = true;
            break;
        case QXmlStreamReader::StartElement:
            // Clearing on <si> and not on <t> joins the runs of a richly formatted text: "Total"
            // and " geral" become one entry.
            if (sst.name() == QLatin1String("si"))
                text.clear();
            else if (sst.name() == QLatin1String("rPh"))
                ++depthPhonetic;
            else if (sst.name() == QLatin1String("t"))
                inText = depthPhonetic == 0;
            break;
        case QXmlStreamReader::EndElement:
            if (sst.name() == QLatin1String("si")) {
                characters += text.size();
                if (m_shared.size() >= kMaxSharedStrings || characters > kMaxSharedCharacters)
                    fail(QStringLiteral("a planilha tem mais textos do que uma planilha comporta "
                                        "(%1 textos, %2 milhões de caracteres)")
                             .arg(kMaxSharedStrings)
                             .arg(kMaxSharedCharacters >> 20));
                // Empty texts are stored too, because cells refer to entries by position and a
                // skipped one would shift those after it.
                m_shared << text;
            } else if (sst.name() == QLatin1String("rPh")) {
                --depthPhonetic;
            } else if (sst.name() == QLatin1String("t")) {
                inText = false;
            }
            break;
        case QXmlStreamReader::Characters:
            if (inText)
                appendCut(text, sst.text());
            break;
        default:
            break;
        }
    }
    unzip().unzCloseCurrentFile(m_zip->file);
}

void XlsxImportReader::readStyles() {
    QXmlStreamReader st(readWhole(QStringLiteral("xl/styles.xml")));
    QHash<int, QString> formats;
    // <cellStyleXfs> also holds <xf> elements, but a cell's s attribute indexes the ones in
    // <cellXfs>. Counting both would put the date flags on the wrong styles.
    bool inCellXfs = false;
    while (!st.atEnd()) {
        const auto token = st.readNext();
        if (token == QXmlStreamReader::EndElement && st.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (st.name() == QLatin1String("numFmt"))
            formats.insert(st.attributes().value(QLatin1String("numFmtId")).toInt(),
                           st.attributes().value(QLatin1String("formatCode")).toString());
        else if (st.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && st.name() == QLatin1String("xf")) {
            const int id = st.attributes().value(QLatin1String("numFmtId")).toInt();
            // Custom formats come earlier in the part than <cellXfs>, so their codes are already
            // known here. Each <xf> adds one flag, dates or not, to keep the index aligned.
            m_dateStyles << isDateFormat(id, formats.value(id));
        }
    }
}

void XlsxImportReader::openSheet() {
    // On a rewind the sheet is still the current part and has to be closed before it is opened
    // again. With no part open the call does nothing.
    unzip().unzCloseCurrentFile(m_zip->file);
    unz_file_info64 info{};
    if (unzip().unzLocateFile(m_zip->file, m_sheetEntry.toUtf8().constData(), 1) != UNZ_OK ||
        unzip().unzGetCurrentFileInfo64(m_zip->file, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
            UNZ_OK ||
        unzip().unzOpenCurrentFile(m_zip->file) != UNZ_OK)
        fail(QStringLiteral("não há nela uma planilha"));
    m_sheetSize = qint64(info.uncompressed_size);
    m_sheetRead = 0;
    m_sheetEnded = false;
    // Drops the parser's leftover input and state, including an end or error reached earlier, so
    // that parsing starts from the first byte.
    m_xml.clear();
    m_chunk.resize(kChunk);
}

bool XlsxImportReader::feed() {
    if (m_sheetEnded)
        return false;
    const int n = unzip().unzReadCurrentFile(m_zip->file, m_chunk.data(), kChunk);
    if (n < 0)
        fail(QStringLiteral("a planilha está danificada"));
    if (n == 0) {
        // Remembered so that later calls return without reading the zip again.
        m_sheetEnded = true;
        return false;
    }
    m_sheetRead += n;
    if (m_sheetRead > kMaxSheetBytes)
        fail(QStringLiteral("a planilha passa de %1 GB descompactada").arg(kMaxSheetBytes >> 30));
    // The bytes are copied because m_chunk is overwritten by the next read.
    m_xml.addData(QByteArray(m_chunk.constData(), n));
    return true;
}

// Steps to the next token, feeding the parser as often as one needs, since a token can span
// several chunks. It gives false at the end of the document or when the zip has no more data.
bool XlsxImportReader::nextToken() {
    for (;;) {
        const auto token = m_xml.readNext();
        if (token != QXmlStreamReader::Invalid)
            return token != QXmlStreamReader::EndDocument;
        if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            fail(m_xml.errorString());
        if (!feed()) {
            if (m_sheetRead == 0)
                fail(QStringLiteral("a planilha está vazia"));
            return false;
        }
    }
}

// Called on a start tag and returns on its matching end tag, so the caller's loop goes on with the
// next sibling. The name is saved first because the reader's own name changes with each token.
QString XlsxImportReader::readInlineText() {
    // Inside <is> or <v>: the text of its <t> elements (or its own), up to its end.
    const QString end = m_xml.name().toString();
    QString text;
    int phonetic = 0;
    while (nextToken()) {
        if (m_xml.isEndElement() && m_xml.name() == end)
            break;
        if (m_xml.isStartElement() && m_xml.name() == QLatin1String("rPh"))
            ++phonetic;
        else if (m_xml.isEndElement() && m_xml.name() == QLatin1String("rPh"))
            --phonetic;
        else if (m_xml.isCharacters() && phonetic == 0)
            appendCut(text, m_xml.text());
    }
    return text;
}

QVariant XlsxImportReader::readCell(QVector<QVariant>& cells) {
    // Taken before the loop, which moves the reader past <c> and its attributes.
    const QXmlStreamAttributes a = m_xml.attributes();
    const int col = columnOf(a.value(QLatin1String("r")));
    const QString type = a.value(QLatin1String("t")).toString();
    // Without an s attribute this is 0, the first cell format.
    const int style = a.value(QLatin1String("s")).toInt();
    QString value;
    bool inlineText = false;
    while (nextToken()) {
        if (m_xml.isEndElement() && m_xml.name() == QLatin1String("c"))
            break;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() == QLatin1String("v")) {
            value = readInlineText();
        } else if (m_xml.name() == QLatin1String("is")) {
            value = readInlineText();
            inlineText = true;
        } else if (m_xml.name() == QLatin1String("f")) {
            readInlineText(); // the formula itself: its last value is what counts
        }
    }
    // A cell without a reference follows the last one stored. Cells at A and C make the list three
    // long, with a null at B.
    const int at = col >= 0 ? col : int(cells.size());
    // Checked before the resize, so a far-off reference cannot make the list huge.
    if (at >= kMaxColumns)
        fail(QStringLiteral("a célula \"%1\" (linha %2) fica além da última coluna de uma planilha")
                 .arg(shortened(a.value(QLatin1String("r")).toString(), 20))
                 .arg(m_row));
    if (cells.size() <= at)
        cells.resize(at + 1);
    QVariant v;
    if (inlineText || type == QLatin1String("inlineStr") || type == QLatin1String("str") ||
        type == QLatin1String("e")) {
        // Formula texts and error values such as "#N/A" arrive as plain text.
        v = value;
    } else if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = value.toInt(&ok);
        // An index outside the shared texts leaves the cell null.
        if (ok && i >= 0 && i < m_shared.size())
            v = m_shared.at(i);
    } else if (type == QLatin1String("b")) {
        v = value == QLatin1String("1") ? 1.0 : 0.0;
    } else if (type == QLatin1String("d")) {
        const QDateTime dt = QDateTime::fromString(value, Qt::ISODate);
        v = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    } else if (!value.isEmpty()) {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            v = value;
        else if (style >= 0 && style < m_dateStyles.size() && m_dateStyles.at(style))
            v = dateOf(d, m_date1904);
        else
            v = d;
    }
    // Empty text becomes null so that next() can tell a blank row by its nulls.
    if (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())
        v = QVariant();
    cells[at] = v;
    return v;
}

// On entry, line is the number of the previous row, used when a row carries none of its own: after
// 7, such a row becomes 8.
bool XlsxImportReader::readRow(qint64& line, QVector<QVariant>& cells) {
    cells.clear();
    while (nextToken()) {
        if (m_xml.isStartElement() && m_xml.name() == QLatin1String("row"))
            break;
        if (m_xml.isEndElement() && m_xml.name() == QLatin1String("sheetData"))
            return false;
    }
    // The loop above also ends when the tokens run out, and there is then no row to read.
    if (m_xml.atEnd() && !m_xml.isStartElement())
        return false;
    bool ok = false;
    const QStringView number = m_xml.attributes().value(QLatin1String("r"));
    const qint64 r = number.toLongLong(&ok);
    line = ok ? r : line + 1;
    if ((ok && r < 1) || line > kMaxRows)
        fail(QStringLiteral("a linha \"%1\" fica além da última linha de uma planilha")
                 .arg(ok ? shortened(number.toString(), 20) : QString::number(line)));
    m_row = line;
    qint64 length = 0;
    while (nextToken()) {
        if (m_xml.isEndElement() && m_xml.name() == QLatin1String("row"))
            return true;
        if (m_xml.isStartElement() && m_xml.name() == QLatin1String("c")) {
            const QVariant v = readCell(cells);
            if (v.metaType().id() == QMetaType::QString)
                length += v.toString().size();
            // Checked after each cell, so reading stops at the first one past the limit. Repeated
            // references to one shared text count in full each time.
            if (length > kMaxRowLength)
                fail(
                    QStringLiteral("a linha %1 passa de %2 caracteres")
                        .arg(line)
                        .arg(
                            QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kMaxRowLength)));
        }
    }
    return true;
}

bool XlsxImportReader::next(ImportRow& row) {
    QVector<QVariant> cells;
    while (readRow(row.line, cells)) {
        bool empty = true;
        for (const QVariant& c : cells)
            empty = empty && c.isNull();
        if (empty)
            continue;
        // Matches the row to the titles: a shorter row gains nulls at its end, and cells past the
        // last title are dropped.
        cells.resize(m_titles.size());
        row.cells = std::move(cells);
        return true;
    }
    return false;
}

void XlsxImportReader::rewind() {
    // A zipped part can only be read forward, so going back means opening it again.
    openSheet();
    qint64 line = 0;
    QVector<QVariant> cells;
    // Past the titles again.
    while (readRow(line, cells)) {
        bool empty = true;
        for (const QVariant& c : cells)
            empty = empty && c.isNull();
        if (!empty)
            break;
    }
}

QString XlsxImportReader::format() const {
    return QCoreApplication::translate("norva::framework::XlsxImportReader",
                                       "pasta de trabalho do Excel (.xlsx), primeira planilha");
}

double XlsxImportReader::position() const {
    // Counts the bytes handed to the parser, so it runs ahead of the row last returned: 65,536 of
    // 262,144 bytes is 0.25. A size of zero counts as done.
    return m_sheetSize > 0 ? double(m_sheetRead) / double(m_sheetSize) : 1.0;
}

} // namespace norva::framework
