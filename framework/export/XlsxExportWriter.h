#pragma once

#include "framework/export/ExportWriter.h"
#include "platform/ui/FileReplacement.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace norva::framework {

// A list as an Excel workbook of one sheet, through libxlsxwriter in its constant-memory mode:
// each row goes to a temporary file as it comes, so a million rows cost no more memory than a
// thousand. Titles in bold on a frozen first row, columns about as wide as on the screen; numbers
// as numbers, dates as dates shown dd/mm/yyyy (with the time when there is one), everything else
// as text, never as a formula.
class XlsxExportWriter : public ExportWriter {
public:
    // The most rows a sheet holds below its titles.
    static constexpr int kMaxRows = 1048575;

    // Reserves the file beside `path` and starts the workbook; throws ExportError.
    XlsxExportWriter(const QString& path, const QString& sheetName);
    ~XlsxExportWriter() override;

    void writeTitles(const QVector<ExportColumn>& columns) override;
    void writeRow(const QVector<QVariant>& values) override;
    void finish() override;

    // A name Excel accepts for a sheet: without []:*?/\, at most 31 characters, not empty.
    static QString sheetNameOf(const QString& title);

private:
    // Drops an unfinished workbook and its temporary files without writing it.
    struct BookDeleter {
        void operator()(lxw_workbook* book) const;
    };

    void writeCell(uint16_t column, const QVariant& value);
    void check(int error);

    platform::ui::FileReplacement m_file;
    QByteArray m_tempDir;
    std::unique_ptr<lxw_workbook, BookDeleter> m_book;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_titleFormat = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_dateTimeFormat = nullptr;
    uint32_t m_row = 0;
    QByteArray m_text;
};

} // namespace norva::framework
