#pragma once

#include "framework/export/ExportColumn.h"
#include "framework/export/ExportTarget.h"

#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace norva::platform::db {
class Query;
}

namespace norva::framework {

struct ListingSource;

// Writes every row of what a list shows to a file: the grid's visible columns in their order with
// their titles, and the rows of the grid's query as filtered and ordered now. The rows are not
// those the grid has read so far: the statement runs again with the same parameter values on a
// read-once query of its own on the same database, and each row goes to the file as it comes, so
// the export of a million rows holds one.
class ListExporter {
public:
    // Called every so many rows with the number written so far; returning false stops the export.
    using Progress = std::function<bool(qint64 rows)>;

    // Takes from the source, now, what the export needs (statement, parameter values, columns,
    // edit masks), so that the list may change while the file is written. Throws ExportError when
    // the list is closed or shows no column.
    ListExporter(const ListingSource& source, const QString& title);
    ~ListExporter();
    ListExporter(const ListExporter&) = delete;
    ListExporter& operator=(const ListExporter&) = delete;

    const QVector<ExportColumn>& columns() const { return m_columns; }
    // What the list is called: the sheet's name in a workbook.
    const QString& title() const { return m_title; }

    void setProgress(Progress progress, int everyRows);
    // Called once the rows are written, before the file is completed (zipping a workbook takes a
    // moment and cannot be stopped).
    void setOnFinishing(std::function<void()> handler) { m_onFinishing = std::move(handler); }

    // Writes the file; the number of rows written, or nothing when the progress stopped it. A
    // stopped or failed export leaves no file, and a file that was at the path stays as it was.
    // Throws ExportError for the file, SqlError for the database.
    std::optional<qint64> run(const ExportTarget& target);

private:
    QVector<ExportColumn> m_columns;
    QString m_title;
    std::unique_ptr<platform::db::Query> m_stream;
    Progress m_progress;
    int m_every = 1000;
    std::function<void()> m_onFinishing;
};

} // namespace norva::framework
