#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// Reading an exported file back the way a spreadsheet would, independently of the code that
// wrote it.

// Rows of a CSV text: ";" between values, values between double quotes when they hold a ";", a
// quote or a line break, lines ending in CR LF.
inline QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                cell += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                cell += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row.append(cell), cell.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == '\n') {
            row.append(cell), cell.clear();
            rows.append(row), row.clear();
            ++i;
        } else {
            cell += c;
        }
    }
    EXPECT_TRUE(cell.isEmpty() && row.isEmpty()) << "the last line has no CR LF";
    return rows;
}

// The first sheet of a workbook as Debian's openpyxl reads it: each cell null or
// {"t": "n"|"d"|"s", "v": value, "f": number format, "b": bold}.
inline QJsonObject readXlsx(const QString& path) {
    static const char* script = R"(
import datetime, json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
ws = wb.worksheets[0]
rows = []
for row in ws.iter_rows():
    cells = []
    for c in row:
        v = c.value
        if v is None:
            cells.append(None)
            continue
        if isinstance(v, datetime.datetime):
            cell = {"t": "d", "v": v.isoformat()}
        elif isinstance(v, (int, float)) and not isinstance(v, bool):
            cell = {"t": "n", "v": v}
        else:
            cell = {"t": "s", "v": str(v)}
        cell["f"] = c.number_format
        cell["b"] = bool(c.font.b)
        cells.append(cell)
    rows.append(cells)
print(json.dumps({"sheets": wb.sheetnames, "rows": rows}))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QLatin1String(script), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Everything in a folder, hidden files included: what an export left behind.
inline QStringList folderContents(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The rows of a CSV file written with a UTF-8 byte-order mark.
inline QList<QStringList> readCsvFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "no file " << path.toStdString();
        return {};
    }
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "no UTF-8 byte-order mark";
    return parseCsv(QString::fromUtf8(bytes.mid(3)));
}
