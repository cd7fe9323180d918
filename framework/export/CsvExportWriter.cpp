/*
 * Writes a list as semicolon-separated text into a temporary file that takes the target's place
 * only in finish(). The constructor opens the file and writes the byte-order mark; the titles, the
 * rows and finally finish() are expected in that order. Titles and rows go through cellText value
 * by value, are joined in m_line and leave through writeLine. A failed write is thrown as an
 * ExportError.
 */
#include "framework/export/CsvExportWriter.h"

#include "framework/export/ExportError.h"
#include "platform/dataset/Field.h"

#include <charconv>
#include <cmath>

namespace norva::framework {

namespace {

constexpr QChar kSeparator = QLatin1Char(';');

// The shortest digits that read back as the same number, never in exponent form, with a
// decimal comma.
QString decimalText(double v) {
    // Infinity and NaN have no digits to show, so their cell stays empty.
    if (!std::isfinite(v))
        return {};
    // Fixed notation can be long: the largest double takes 309 digits, and the smallest ones about
    // 330 characters with their leading zeros. Both fit in 400.
    char buf[400];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    QString text = QString::fromLatin1(buf, int(r.ptr - buf));
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    return text;
}

bool startsLikeFormula(const QString& text) {
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c.category() == QChar::Other_Control;
}

bool needsQuotes(const QString& text) {
    for (QChar c : text)
        if (c == kSeparator || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    return false;
}

} // namespace

// The file takes its path from m_replacement, which therefore has to be declared first.
// Destruction runs the other way round, so the file is closed before the replacement goes.
CsvExportWriter::CsvExportWriter(const QString& path)
    : m_replacement(path)
    , m_file(m_replacement.temporaryPath()) {
    if (!m_file.open(QIODevice::WriteOnly))
        throw ExportError::cannotCreate(path, m_file.errorString());
    if (m_file.write("\xEF\xBB\xBF", 3) != 3)
        throw ExportError::cannotWrite(path, m_file.errorString());
}

// The replacement drops its temporary file when it goes without a commit.
CsvExportWriter::~CsvExportWriter() = default;

QString CsvExportWriter::cellText(const QVariant& value) {
    if (value.isNull())
        return {};
    QString text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Returned before the formula and quote steps: -1234.5 becomes -1234,5 and must stay a
        // number, without an apostrophe for its minus sign.
        return decimalText(value.toDouble());
    case QMetaType::QString:
        text = value.toString();
        if (startsLikeFormula(text))
            text.prepend(QLatin1Char('\''));
        break;
    default:
        // Whole numbers as digits; dates as dd/mm/yyyy, with the time when there is one.
        text = platform::db::Field::textOf(value);
        break;
    }
    // The apostrophe is already in place here, so it ends up inside the quotes: =A1;B1 becomes
    // "'=A1;B1".
    if (!needsQuotes(text))
        return text;
    text.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void CsvExportWriter::writeTitles(const QVector<ExportColumn>& columns) {
    m_line.clear();
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (i > 0)
            m_line += kSeparator;
        m_line += cellText(columns.at(i).title);
    }
    writeLine();
}

void CsvExportWriter::writeRow(const QVector<QVariant>& values) {
    m_line.clear();
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            m_line += kSeparator;
        m_line += cellText(values.at(i));
    }
    writeLine();
}

void CsvExportWriter::writeLine() {
    m_line += QLatin1String("\r\n");
    m_bytes = m_line.toUtf8();
    if (m_file.write(m_bytes) != m_bytes.size())
        throw ExportError::cannotWrite(m_replacement.target(), m_file.errorString());
}

void CsvExportWriter::finish() {
    // The last buffered lines fail here on a full disk, not later.
    if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
        throw ExportError::cannotWrite(m_replacement.target(), m_file.errorString());
    // Closed before the commit, because Windows does not normally let an open file be renamed.
    m_file.close();
    m_replacement.commit();
}

} // namespace norva::framework
