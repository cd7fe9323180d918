#pragma once

#include "framework/import/ImportReader.h"

#include <QFile>
#include <QStringDecoder>

namespace norva::framework {

// CSV text as the lists export it and as spreadsheets save it: UTF-8 with or without a byte-order
// mark, ";" or "," between the values (whichever the title line uses), values between double
// quotes when they hold a separator, a quote or a line break. A text the export wrote with a
// leading apostrophe (to keep a spreadsheet from taking it for a formula) comes back without it.
// Every cell is text; numbers keep their decimal comma for the caller to read.
class CsvImportReader : public ImportReader {
public:
    explicit CsvImportReader(const QString& path);
    ~CsvImportReader() override;

    bool next(ImportRow& row) override;
    void rewind() override;
    double position() const override;

    QChar separator() const { return m_separator; }

private:
    // One record, which may span lines inside quotes; false at the end of the file.
    bool readRecord(QStringList& fields, qint64& firstLine);
    bool readLine(QString& line);

    QFile m_file;
    QStringDecoder m_decoder;
    QChar m_separator = QLatin1Char(';');
    qint64 m_line = 0;
    qint64 m_dataStart = 0;
    qint64 m_dataStartLine = 0;
};

} // namespace norva::framework
