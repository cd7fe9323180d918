/*
 * Reads a CSV file record by record, working out its encoding, separator and titles by itself. The
 * constructor does this in a fixed order, because decoding a line needs the encoding and splitting
 * a record needs the separator. After that next() takes records from readRecord(), which joins
 * lines from readLine() when quotes span them. They share the file position, the line counter and
 * the decoder, so rewind() has to restore these together. A file that cannot be opened or decoded
 * ends in an ImportError.
 */
#include "framework/import/CsvImportReader.h"

#include "framework/import/ImportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

namespace norva::framework {

namespace {

// The longest line read at once, in bytes: a line of the longest text a row may hold.
constexpr qint64 kMaxLineBytes = qint64(ImportReader::kMaxRowLength) * 4;

// Windows-1252's characters for the bytes 0x80 to 0x9F (0: the byte has none); the bytes above are
// Latin-1's, which Unicode kept.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Tells which characters make a leading apostrophe a mere guard that readRecord() takes off.
bool startsLikeFormula(QChar c) {
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c.category() == QChar::Other_Control;
}

// The separator the title line uses most outside quotes: ";" on a tie, as the lists write it.
QChar separatorOf(const QString& line) {
    // A doubled quote flips this twice and so changes nothing. In a,"x;y;z",b;c the two commas
    // outside quotes beat the one semicolon.
    bool quoted = false;
    int semicolons = 0, commas = 0, tabs = 0;
    for (QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char(';'))
            ++semicolons;
        else if (c == QLatin1Char(','))
            ++commas;
        else if (c == QLatin1Char('\t'))
            ++tabs;
    }
    // A tab has to beat both others outright: two tabs against two commas fall through to the
    // comma.
    if (tabs > semicolons && tabs > commas)
        return QLatin1Char('\t');
    return commas > semicolons ? QLatin1Char(',') : QLatin1Char(';');
}

QString number(qint64 n) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

} // namespace

CsvImportReader::CsvImportReader(const QString& path)
    : m_file(path)
    , m_decoder(QStringDecoder::Utf8) {
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\".\n\nDetalhe: %2")
                              .arg(QDir::toNativeSeparators(path), m_file.errorString()));
    // peek() leaves the position alone, and detectEncoding() starts after the mark when there is
    // one.
    m_byteOrderMark = m_file.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF");
    detectEncoding();
    m_file.seek(m_byteOrderMark ? 3 : 0);
    // The separator is the title line's: read it raw, then the titles with it.
    const qint64 start = m_file.pos();
    QString first;
    // Blank lines before the titles would say nothing about the separator. A file without any text
    // gets the semicolon.
    while (readLine(first) && first.trimmed().isEmpty()) {
    }
    m_separator = separatorOf(first);
    // Back to the start, with the line count too, since the same lines are now read again as
    // records.
    m_file.seek(start);
    m_line = 0;
    qint64 line = 0;
    QStringList titles;
    // Goes through readRecord() so that a quoted title may contain the separator or a line break.
    while (readRecord(titles, line)) {
        bool empty = true;
        for (const QString& t : titles)
            empty = empty && t.trimmed().isEmpty();
        if (!empty)
            break;
    }
    for (QString& t : titles)
        t = t.trimmed();
    m_titles = titles;
    // The place just after the titles, with its line number, is where rewind() returns to.
    m_dataStart = m_file.pos();
    m_dataStartLine = m_line;
}

CsvImportReader::~CsvImportReader() = default;

void CsvImportReader::fail(const QString& detail) const {
    throw ImportError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                          .arg(QDir::toNativeSeparators(m_file.fileName()), detail));
}

void CsvImportReader::detectEncoding() {
    QStringDecoder utf8(QStringDecoder::Utf8);
    m_file.seek(m_byteOrderMark ? 3 : 0);
    QString decoded;
    // One decoder serves all the chunks of 1 MiB, so a character split between two of them is
    // still decoded whole.
    while (!m_file.atEnd() && !utf8.hasError()) {
        const QByteArray chunk = m_file.read(1 << 20);
        if (chunk.isEmpty())
            break;
        decoded = utf8(chunk);
    }
    decoded = utf8(QByteArrayView());
    // Plain ASCII is valid UTF-8 and ends here too. Without a mark, a single invalid sequence
    // makes the whole file Windows-1252.
    if (!utf8.hasError()) {
        m_encoding = Encoding::Utf8;
        return;
    }
    if (!m_byteOrderMark) {
        m_encoding = Encoding::Windows1252;
        return;
    }
    // Marked as UTF-8 and it is not: say where, line by line.
    m_file.seek(3);
    m_line = 0;
    QString line;
    // readLine() throws with the line's number at the first one it cannot decode; if none does,
    // the message below still refuses the file.
    while (readLine(line)) {
    }
    fail(QStringLiteral("o arquivo diz estar em UTF-8 e não está."));
}

QString CsvImportReader::format() const {
    const QString separator =
        m_separator == QLatin1Char('\t')
            ? QCoreApplication::translate("norva::framework::CsvImportReader", "tabulação")
            : QStringLiteral("\"%1\"").arg(m_separator);
    return QCoreApplication::translate("norva::framework::CsvImportReader",
                                       "CSV em %1, valores separados por %2")
        .arg(m_encoding == Encoding::Utf8 ? QStringLiteral("UTF-8")
                                          : QStringLiteral("Windows-1252"),
             separator);
}

bool CsvImportReader::readLine(QString& line) {
    if (m_file.atEnd())
        return false;
    // Into one buffer that grows with the longest line, never past the longest a row may be.
    QByteArray& bytes = m_lineBuffer;
    qsizetype used = 0;
    for (;;) {
        // From an empty buffer the size goes 4096, 8192, 16384 and so on. The cap leaves two bytes
        // beyond the longest line: one for the line feed and one for the terminating zero that
        // QIODevice::readLine() writes.
        if (bytes.size() - used < 4096)
            bytes.resize(std::min<qsizetype>(std::max<qsizetype>(used + 4096, bytes.size() * 2),
                                             kMaxLineBytes + 2));
        const qint64 room = bytes.size() - used;
        const qint64 got = room > 1 ? m_file.readLine(bytes.data() + used, room) : 0;
        if (got > 0)
            used += got;
        if (used > 0 && bytes.at(used - 1) == '\n')
            break;
        if (got <= 0 || m_file.atEnd() || used >= kMaxLineBytes + 1)
            break;
    }
    bytes.resize(used);
    ++m_line;
    // No line feed and more file to come means that the loop stopped at the cap. A last line
    // without a line feed is fine.
    if (!bytes.endsWith('\n') && !m_file.atEnd())
        fail(QStringLiteral("a linha %1 passa de %2 caracteres.")
                 .arg(m_line)
                 .arg(number(kMaxRowLength)));
    // The line feed goes first, so that the carriage return of a CRLF is then at the end and goes
    // too.
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (m_encoding == Encoding::Utf8) {
        line = m_decoder(bytes);
        if (m_decoder.hasError()) {
            // Clears the error before throwing, or it would still be set for a later read through
            // the same decoder.
            m_decoder.resetState();
            fail(QStringLiteral("a linha %1 não está em UTF-8.").arg(m_line));
        }
        return true;
    }
    // Each byte becomes exactly one character, so the length is known beforehand.
    line.resize(bytes.size());
    QChar* out = line.data();
    for (const char b : std::as_const(bytes)) {
        const auto c = uchar(b);
        // Byte 0x81 looks up index 1, finds 0 and fails; 0xE9 lies outside the table and is kept
        // as U+00E9.
        if (c >= 0x80 && c < 0xA0 && kWindows1252[c - 0x80] == 0)
            fail(QStringLiteral(
                     "a linha %1 tem o byte 0x%2, que não é um caractere em Windows-1252.")
                     .arg(m_line)
                     .arg(QString::asprintf("%02X", c)));
        *out++ = QChar(c >= 0x80 && c < 0xA0 ? kWindows1252[c - 0x80] : char16_t(c));
    }
    return true;
}

bool CsvImportReader::readRecord(QStringList& fields, qint64& firstLine) {
    QString line;
    if (!readLine(line))
        return false;
    // Messages and rows name the line where the record starts, even when quotes carry it over
    // several.
    firstLine = m_line;
    fields.clear();
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    qsizetype length = 0;
    const auto endField = [&] {
        if (fields.size() >= kMaxColumns)
            fail(QStringLiteral("a linha %1 tem mais de %2 colunas.")
                     .arg(firstLine)
                     .arg(number(kMaxColumns)));
        // '=A1 becomes =A1, while 'abc and a lone apostrophe stay as they are.
        if (field.size() > 1 && field.front() == QLatin1Char('\'') &&
            startsLikeFormula(field.at(1)))
            field.remove(0, 1);
        fields << field;
        field.clear();
        wasQuoted = false;
    };
    // A cell past the longest a sheet holds keeps one character more, enough to fail a check.
    const auto add = [&](QChar c) {
        if (field.size() <= kMaxCellLength)
            field += c;
    };
    for (;;) {
        // Adds up over all the lines of the record, so an unclosed quote stops at the limit
        // instead of swallowing the rest of the file.
        length += line.size();
        if (length > kMaxRowLength && m_line == firstLine)
            fail(QStringLiteral("a linha %1 passa de %2 caracteres.")
                     .arg(firstLine)
                     .arg(number(kMaxRowLength)));
        if (length > kMaxRowLength)
            fail(QStringLiteral("o registro que começa na linha %1 passa de %2 caracteres (falta "
                                "fechar aspas?).")
                     .arg(firstLine)
                     .arg(number(kMaxRowLength)));
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    // Inside quotes a pair stands for one quote: "a""b" gives a"b. A single one
                    // closes the quoted part, and what follows up to the separator is still added.
                    if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                        add(c);
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    add(c);
                }
            } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
                quoted = true;
                wasQuoted = true;
            } else if (c == m_separator) {
                endField();
            } else {
                add(c);
            }
        }
        if (!quoted)
            break;
        // A line break inside quotes belongs to the value.
        if (!readLine(line))
            break;
        add(QLatin1Char('\n'));
    }
    // The last field has no separator after it. For the same reason "a;b;" has three fields, and
    // an empty line has one empty field.
    endField();
    return true;
}

bool CsvImportReader::next(ImportRow& row) {
    QStringList fields;
    qint64 line = 0;
    while (readRecord(fields, line)) {
        bool empty = true;
        for (const QString& f : fields)
            empty = empty && f.trimmed().isEmpty();
        if (empty)
            continue;
        row.line = line;
        // Each row gets one cell per title. With three titles, "x" gives x and two nulls, and
        // "x;y;z;w" loses the w. An empty value, quoted or not, is null, but one of spaces is
        // kept.
        row.cells.resize(m_titles.size());
        for (qsizetype i = 0; i < row.cells.size(); ++i)
            row.cells[i] =
                i < fields.size() && !fields.at(i).isEmpty() ? QVariant(fields.at(i)) : QVariant();
        return true;
    }
    return false;
}

void CsvImportReader::rewind() {
    // The encoding, separator and titles stay valid, so only the reading state goes back.
    m_file.seek(m_dataStart);
    m_line = m_dataStartLine;
    m_decoder.resetState();
}

double CsvImportReader::position() const {
    const qint64 size = m_file.size();
    // An empty file counts as fully read, which also avoids dividing by zero.
    return size > 0 ? double(m_file.pos()) / double(size) : 1.0;
}

} // namespace norva::framework
