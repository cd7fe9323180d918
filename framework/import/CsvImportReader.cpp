#include "framework/import/CsvImportReader.h"

#include "framework/import/ImportError.h"

#include <QDir>

namespace norva::framework {

namespace {

bool startsLikeFormula(QChar c) {
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c.category() == QChar::Other_Control;
}

// The separator the title line uses outside quotes: ";" first, as the lists write it.
QChar separatorOf(const QString& line) {
    bool quoted = false;
    int semicolons = 0, commas = 0;
    for (QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char(';'))
            ++semicolons;
        else if (!quoted && c == QLatin1Char(','))
            ++commas;
    }
    return semicolons == 0 && commas > 0 ? QLatin1Char(',') : QLatin1Char(';');
}

} // namespace

CsvImportReader::CsvImportReader(const QString& path)
    : m_file(path)
    , m_decoder(QStringDecoder::Utf8) {
    if (!m_file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("Não foi possível abrir o arquivo \"%1\".\n\nDetalhe: %2")
                              .arg(QDir::toNativeSeparators(path), m_file.errorString()));
    if (m_file.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF"))
        m_file.skip(3);
    // The separator is the title line's: read it raw, then the titles with it.
    const qint64 start = m_file.pos();
    QString first;
    while (readLine(first) && first.trimmed().isEmpty()) {
    }
    m_separator = separatorOf(first);
    m_file.seek(start);
    m_line = 0;
    qint64 line = 0;
    QStringList titles;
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
    m_dataStart = m_file.pos();
    m_dataStartLine = m_line;
}

CsvImportReader::~CsvImportReader() = default;

bool CsvImportReader::readLine(QString& line) {
    if (m_file.atEnd())
        return false;
    QByteArray bytes = m_file.readLine();
    ++m_line;
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    line = m_decoder(bytes);
    if (m_decoder.hasError()) {
        m_decoder.resetState();
        throw ImportError(
            QStringLiteral("O arquivo \"%1\" não está em UTF-8 (linha %2): salve-o como \"CSV "
                           "UTF-8\" na planilha e tente outra vez.")
                .arg(QDir::toNativeSeparators(m_file.fileName()))
                .arg(m_line));
    }
    return true;
}

bool CsvImportReader::readRecord(QStringList& fields, qint64& firstLine) {
    QString line;
    if (!readLine(line))
        return false;
    firstLine = m_line;
    fields.clear();
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    const auto endField = [&] {
        if (field.size() > 1 && field.front() == QLatin1Char('\'') &&
            startsLikeFormula(field.at(1)))
            field.remove(0, 1);
        fields << field;
        field.clear();
        wasQuoted = false;
    };
    for (;;) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                        field += c;
                        ++i;
                    } else {
                        quoted = false;
                    }
                } else {
                    field += c;
                }
            } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
                quoted = true;
                wasQuoted = true;
            } else if (c == m_separator) {
                endField();
            } else {
                field += c;
            }
        }
        if (!quoted)
            break;
        // A line break inside quotes belongs to the value.
        if (!readLine(line))
            break;
        field += QLatin1Char('\n');
    }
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
        row.cells.resize(m_titles.size());
        for (qsizetype i = 0; i < row.cells.size(); ++i)
            row.cells[i] =
                i < fields.size() && !fields.at(i).isEmpty() ? QVariant(fields.at(i)) : QVariant();
        return true;
    }
    return false;
}

void CsvImportReader::rewind() {
    m_file.seek(m_dataStart);
    m_line = m_dataStartLine;
    m_decoder.resetState();
}

double CsvImportReader::position() const {
    const qint64 size = m_file.size();
    return size > 0 ? double(m_file.pos()) / double(size) : 1.0;
}

} // namespace norva::framework
