/*
 * Copies a list's visible columns and its query, then streams the query's rows into a CSV or XLSX
 * writer. The constructor does all the reading of the list, so run() depends only on the members.
 * Within run() the writer is created first, the titles go before the rows, and finish() comes
 * last, which is what makes leaving early at any point drop the file.
 */
#include "framework/export/ListExporter.h"

#include "framework/export/CsvExportWriter.h"
#include "framework/export/ExportError.h"
#include "framework/export/XlsxExportWriter.h"
#include "framework/report/ListingSource.h"
#include "platform/dataset/Query.h"

namespace norva::framework {

ListExporter::ListExporter(const ListingSource& source, const QString& title)
    : m_title(title) {
    platform::db::Query* query = source.dataSet;
    if (!query || !query->active())
        throw ExportError(QStringLiteral("A lista não está aberta: não há o que exportar."));
    for (const ListingColumn& c : source.columns) {
        if (!c.visible)
            continue;
        ExportColumn col;
        col.fieldName = c.fieldName;
        col.title = c.caption;
        col.width = c.width;
        if (const platform::db::Field* f = query->findField(c.fieldName))
            col.mask = f->mask();
        m_columns.append(col);
    }
    if (m_columns.isEmpty())
        throw ExportError(QStringLiteral("A lista não mostra nenhuma coluna para exportar."));
    m_stream = query->readOnceCopy();
}

ListExporter::~ListExporter() = default;

void ListExporter::setProgress(Progress progress, int everyRows) {
    m_progress = std::move(progress);
    // At least 1, because run() divides the row count by it.
    m_every = std::max(1, everyRows);
}

std::optional<qint64> ListExporter::run(const ExportTarget& target) {
    // The file first: a folder that takes no file is said before the statement runs.
    std::unique_ptr<ExportWriter> writer;
    if (target.format == ExportFormat::Csv)
        writer = std::make_unique<CsvExportWriter>(target.path);
    else
        writer = std::make_unique<XlsxExportWriter>(target.path, m_title);
    writer->writeTitles(m_columns);

    platform::db::Query& q = *m_stream;
    q.close();
    q.open();
    // Closes the cursor on every way out, by return or by exception. Declared after the writer, it
    // is destroyed first.
    struct Closer {
        platform::db::Query& q;
        ~Closer() { q.close(); }
    } closer{q};
    // A column without a field of the statement (a calculated one) stays empty.
    QVector<int> fieldOf;
    // Positions are looked up once here, after the query is open, rather than by name for each
    // row.
    for (const ExportColumn& c : m_columns) {
        const platform::db::Field* f = q.findField(c.fieldName);
        fieldOf.append(f ? f->index() : -1);
    }
    QVector<QVariant> values(m_columns.size());
    qint64 rows = 0;
    for (; !q.eof(); q.next()) {
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            QVariant v = fieldOf.at(c) >= 0 ? q.fieldValue(fieldOf.at(c)) : QVariant();
            const platform::db::EditMask& mask = m_columns.at(c).mask;
            // Only text is masked, so numbers and dates reach the writer with their own types.
            if (!mask.isEmpty() && v.metaType().id() == QMetaType::QString && !v.isNull())
                v = mask.format(v.toString());
            values[c] = std::move(v);
        }
        writer->writeRow(values);
        // Let go of the row's texts, so that the cursor reads the next one into its own buffers.
        for (QVariant& v : values)
            v.clear();
        ++rows;
        // With m_every at 1000, a list of 2500 rows reports at 1000 and 2000 and not at its end.
        // Returning here skips finish(), so the target is left untouched.
        if (m_progress && rows % m_every == 0 && !m_progress(rows))
            return std::nullopt;
    }
    if (m_onFinishing)
        m_onFinishing();
    writer->finish();
    return rows;
}

} // namespace norva::framework
