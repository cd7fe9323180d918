#pragma once

#include "framework/export/ExportWriter.h"

#include "platform/ui/FileReplacement.h"

#include <QFile>

namespace norva::framework {

// A list as text that spreadsheets set to Brazilian Portuguese open by a double click: UTF-8 with
// a byte-order mark (without it Excel reads the accents as Latin-1), ";" between the values
// (their list separator, since the comma is the decimal separator), and lines ending in CR LF.
// A value that holds a ";", a double quote or a line break goes between double quotes, its
// quotes doubled. Numbers carry a decimal comma and no thousands separator, and dates read
// dd/mm/yyyy, which is what those spreadsheets take as a number and a date: a decimal point
// would turn "1234.5" into text there. A text that a spreadsheet would take for a formula (it
// begins with =, +, -, @ or a control character) gets a leading apostrophe, so that opening the
// file never runs what somebody typed into a field.
class CsvExportWriter : public ExportWriter {
public:
    // Creates the file under a temporary name beside `path`; throws ExportError.
    explicit CsvExportWriter(const QString& path);
    ~CsvExportWriter() override;

    void writeTitles(const QVector<ExportColumn>& columns) override;
    void writeRow(const QVector<QVariant>& values) override;
    void finish() override;

    // One value as it appears between the separators.
    static QString cellText(const QVariant& value);

private:
    void writeLine();

    platform::ui::FileReplacement m_replacement;
    QFile m_file;
    QString m_line;
    QByteArray m_bytes;
};

} // namespace norva::framework
