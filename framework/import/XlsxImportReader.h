#pragma once

#include "framework/import/ImportReader.h"

#include <QByteArray>
#include <QHash>
#include <QXmlStreamReader>
#include <memory>

namespace norva::framework {

// The first sheet of an Excel workbook (.xlsx), read with the system's zip library and Qt's XML
// reader: the sheet is unzipped and parsed a piece at a time as the lines are asked for, so the
// sheet itself is never held whole. What the sheet refers to is read first: the shared texts
// (a workbook keeps each distinct text once), and the number formats, which say which numbers are
// dates. Texts (shared or written in the cell), numbers, booleans (as 1 or 0) and dates come as
// they are; a formula gives the value the spreadsheet last computed for it. What a part takes once
// unzipped is bounded (a zip can hold a part a thousand times its size), and so are the shared
// texts; a cell reference or a row number past the last a sheet has is refused.
class XlsxImportReader : public ImportReader {
public:
    explicit XlsxImportReader(const QString& path);
    ~XlsxImportReader() override;

    QString format() const override;
    bool next(ImportRow& row) override;
    void rewind() override;
    double position() const override;

private:
    struct Zip;

    QByteArray readWhole(const QString& entry) const;
    void readWorkbook();
    void readSharedStrings();
    void readStyles();
    void openSheet();
    // The next <row> element's cells by column; false at the end of the sheet.
    bool readRow(qint64& line, QVector<QVariant>& cells);
    QVariant readCell(QVector<QVariant>& cells);
    QString readInlineText();
    // Feeds the XML reader from the zip when it has run out of data; false at the end.
    bool feed();
    bool nextToken();
    [[noreturn]] void fail(const QString& detail) const;

    QString m_path;
    std::unique_ptr<Zip> m_zip;
    QString m_sheetEntry;
    QStringList m_shared;
    QVector<bool> m_dateStyles;
    QXmlStreamReader m_xml;
    QByteArray m_chunk;
    bool m_sheetEnded = false;
    qint64 m_sheetSize = 0;
    qint64 m_sheetRead = 0;
    bool m_date1904 = false;
    qint64 m_row = 0; // the row being read, for messages
};

} // namespace norva::framework
