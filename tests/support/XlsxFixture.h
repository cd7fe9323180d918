/*
 * Assembles the XML parts of a one-sheet workbook in memory and packs them into a zip archive,
 * with the result telling whether every step worked. The sheet writer only builds text and leaves
 * all file handling to the zip writer, which also serves tests that supply their own parts.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>
#include <zip.h>

// A workbook written part by part with the zip library, so a test can hold exactly the XML an
// Excel file holds: shared texts, styles, formulas with their last values.
inline bool writeZip(const QString& path,
                     const std::vector<std::pair<const char*, QByteArray>>& parts) {
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z)
        return false;
    // Latches the first failure: the && chains then skip the remaining zip calls, but the loop
    // still runs out to the close below.
    bool ok = true;
    for (const auto& [name, data] : parts) {
        zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip64(z, name, &info, nullptr, 0, nullptr, 0, nullptr,
                                         Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.constData(), unsigned(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    // The close stands left of && so that it runs even after a failed part; the other way round,
    // the archive handle would leak.
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

// A workbook of one sheet with `sheetData` (the <row> elements), shared texts and cell formats
// (`xfs`: the numFmtId of each cell format, in order; `numFmts`: custom formats).
inline bool writeXlsx(const QString& path, const QByteArray& sheetData,
                      const QStringList& shared = {}, const QList<int>& xfs = {0},
                      const QByteArray& numFmts = {}) {
    QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // Cells refer to these texts by position from 0, so order and duplicates are kept. Escaping
    // keeps a text such as A&B well-formed.
    for (const QString& s : shared)
        sst += "<si><t>" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    sst += "</sst>";
    QByteArray styles = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!numFmts.isEmpty())
        styles += "<numFmts>" + numFmts + "</numFmts>";
    styles += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs><cellXfs>";
    // A cell's s attribute is an index into this list, not a format id: with xfs {0, 14}, s="1"
    // selects numFmtId 14.
    for (int id : xfs)
        styles += "<xf numFmtId=\"" + QByteArray::number(id) + "\" xfId=\"0\"/>";
    styles += "</cellXfs></styleSheet>";
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships\"";
    // The sheet is reached through rId7, which must match in the workbook and its relationships.
    // The row XML goes in unescaped, so the caller must pass well-formed elements.
    return writeZip(
        path,
        {{"[Content_Types].xml", "<?xml version=\"1.0\"?><Types/>"},
         {"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook " + ns +
                                 "><sheets><sheet name=\"Locais\" sheetId=\"1\" "
                                 "r:id=\"rId7\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
          "Id=\"rId7\" Type=\"worksheet\" Target=\"worksheets/dados.xml\"/></Relationships>"},
         {"xl/sharedStrings.xml", sst},
         {"xl/styles.xml", styles},
         {"xl/worksheets/dados.xml", "<?xml version=\"1.0\"?><worksheet " + ns + "><sheetData>" +
                                         sheetData + "</sheetData></worksheet>"}});
}
