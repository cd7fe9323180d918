#pragma once

#include "framework/import/ImportReader.h"

#include <QFile>
#include <QStringDecoder>

namespace norva::framework {

// CSV text as the lists export it and as spreadsheets save it: UTF-8 with or without a byte-order
// mark, or Windows-1252 as a spreadsheet set to Portuguese saves "CSV" (a file that is not
// well-formed UTF-8 throughout, and has no byte-order mark, is taken as Windows-1252); ";", ","
// or a tab between the values (whichever the title line uses most), values between double
// quotes when they hold a separator, a quote or a line break. A text the export wrote with a
// leading apostrophe (to keep a spreadsheet from taking it for a formula) comes back without it.
// Every cell is text; numbers keep their decimal comma for the caller to read.
class CsvImportReader : public ImportReader {
public:
    enum class Encoding { Utf8, Windows1252 };

    explicit CsvImportReader(const QString& path);
    ~CsvImportReader() override;

    QString format() const override;
    bool next(ImportRow& row) override;
    void rewind() override;
    double position() const override;

    QChar separator() const { return m_separator; }
    Encoding encoding() const { return m_encoding; }

private:
    // Reads the whole file once to tell its encoding; throws when a file marked as UTF-8 is not.
    void detectEncoding();
    // One record, which may span lines inside quotes; false at the end of the file.
    bool readRecord(QStringList& fields, qint64& firstLine);
    bool readLine(QString& line);
    [[noreturn]] void fail(const QString& detail) const;

    QFile m_file;
    Encoding m_encoding = Encoding::Utf8;
    bool m_byteOrderMark = false;
    QStringDecoder m_decoder;
    QByteArray m_lineBuffer;
    QChar m_separator = QLatin1Char(';');
    qint64 m_line = 0;
    qint64 m_dataStart = 0;
    qint64 m_dataStartLine = 0;
};

} // namespace norva::framework
